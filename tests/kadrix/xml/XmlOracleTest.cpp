/*
 * Uses libxml2 as an oracle for the element index. DocumentMaker builds a random well-formed
 * document from a seed, libxml2 parses it into a tree, and compare walks that tree and the index
 * in step. For each element it checks the tag name and parent link. For elements with no element
 * children it checks that the index text matches libxml2's content.
 */
#include "xml/XmlDocument.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <random>

namespace kadrix::xml {
namespace {

// Random well-formed documents with the things the register meets:
// Slovak letters, references, CDATA, comments, attributes, nesting.
class DocumentMaker {
public:
    // A fixed seed gives the same document every run, so a failure can be repeated from the seed
    // shown in the trace.
    explicit DocumentMaker(unsigned seed)
        : random_(seed)
    {
    }

    std::string document()
    {
        std::string out = pick(2) == 0 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
        element(out, 0);
        return out;
    }

private:
    std::size_t pick(std::size_t n)
    {
        // Uniform over 0 to n - 1; every caller passes n of at least 1.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string name()
    {
        static const char* names[]
            = { "Meno", "Priezvisko", "klub", "a", "b_c", "d_e", "f-1", "SubjectInfo" };
        return names[pick(std::size(names))];
    }

    void text(std::string& out)
    {
        static const char* pieces[] = { "Sk\xC3\xBA\xC5\xA1ka",
            "\xC4\xBD"
            "ad",
            " ", "x", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#269;", "&#x10E;", "&#x1F600;",
            "1980", ">", "'", "\"" };
        out += "t"; // text nodes never only white space
        for (std::size_t i = pick(6); i > 0; --i)
            out += pieces[pick(std::size(pieces))];
    }

    void element(std::string& out, int depth)
    {
        std::string tag = name();
        out += "<" + tag;
        // Up to two attributes, numbered downward from i. The values put '>', quotes, a slash and
        // a reference inside quotes, where none of them may end the tag.
        for (std::size_t i = pick(3); i > 0; --i)
            out += " at" + std::to_string(i) + (pick(2) ? "=\"v>'&amp;\"" : "='v\"/'");
        if (pick(5) == 0) {
            out += "/>";
            return;
        }
        out += ">";
        // At depth 4 or less an element nests children half the time; deeper ones never do, so the
        // deepest element sits at depth 5.
        const bool leaf = depth > 4 || pick(2) == 0;
        for (std::size_t i = pick(4) + 1; i > 0; --i) {
            // A leaf picks only among text, CDATA and a comment with a processing instruction;
            // only a non-leaf can reach the default branch and nest.
            switch (pick(leaf ? 3 : 4)) {
            case 0:
                text(out);
                break;
            case 1:
                out += "<![CDATA[<x>&amp;]]>";
                break;
            case 2:
                out += "<!-- note --><?pi data?>";
                break;
            default:
                element(out, depth + 1);
                break;
            }
        }
        out += "</" + tag + ">";
    }

    std::mt19937 random_;
};

bool hasElementChild(xmlNodePtr node)
{
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

// Walks both trees in step through the index links: names match, and leaf
// elements give the same text.
void compare(const XmlDocument& doc, ElementIndex parent, xmlNodePtr node, int& leaves)
{
    // The walk follows firstChild then nextSibling, and 0 ends the chain of siblings.
    ElementIndex e = doc.entry(parent).firstChild;
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        // Text, CDATA, comments and processing instructions have no index entry, so only element
        // nodes advance the index.
        if (c->type != XML_ELEMENT_NODE)
            continue;
        ASSERT_NE(e, 0u) << "missing element " << reinterpret_cast<const char*>(c->name);
        ASSERT_EQ(toUtf8(doc.tagName(e)), reinterpret_cast<const char*>(c->name));
        EXPECT_EQ(doc.entry(e).parent, parent);
        // An element with element children must have empty text in the index; only leaves compare
        // text and add to leaves.
        if (hasElementChild(c)) {
            EXPECT_TRUE(doc.elementText(e).empty());
            compare(doc, e, c, leaves);
        } else {
            xmlChar* content = xmlNodeGetContent(c);
            EXPECT_EQ(toUtf8(doc.elementText(e)), reinterpret_cast<const char*>(content));
            xmlFree(content);
            ++leaves;
        }
        e = doc.entry(e).nextSibling;
    }
    // Any index sibling left after libxml2's children run out is an extra element.
    EXPECT_EQ(e, 0u) << "extra element";
}

TEST(XmlOracle, ElementTextsAgreeWithLibxml2)
{
    int leaves = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string bytes = DocumentMaker(seed).document();
        // Parsed as UTF-8 with network access off and error and warning output suppressed; a null
        // result fails that seed.
        xmlDocPtr reference = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
            "oracle.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        ASSERT_NE(reference, nullptr) << bytes;
        XmlDocument doc;
        ASSERT_TRUE(doc.setText(fromUtf8(bytes))) << bytes;
        xmlNodePtr root = xmlDocGetRootElement(reference);
        ASSERT_TRUE(doc.seekElement(fromUtf8(reinterpret_cast<const char*>(root->name))));
        // Starts from entry 0 and the libxml2 document node, whose element child is the root.
        compare(doc, 0, reinterpret_cast<xmlNodePtr>(reference), leaves);
        xmlFreeDoc(reference);
    }
    // Guards against a walk that compares nothing: on average more than one leaf per seed.
    EXPECT_GT(leaves, 300);
}

} // namespace
} // namespace kadrix::xml
