#include "xml/XmlDocument.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace kadrix::xml {
namespace {

struct ParseCase {
    std::string text;
    std::string log;
    bool structured;
};

class ParseLog : public testing::TestWithParam<ParseCase> { };

TEST_P(ParseLog, RecordsEveryProblemAndCarriesOn)
{
    const ParseCase& c = GetParam();
    XmlDocument doc;
    EXPECT_EQ(doc.setText(fromUtf8(c.text)), c.structured);
    EXPECT_EQ(toUtf8(doc.resultLog()), c.log);
    EXPECT_EQ(doc.checkStructure(), c.structured);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseLog,
    testing::Values(ParseCase { "", "", false }, ParseCase { "<a/>", "", true },
        ParseCase { "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x "
                    "\"y>\">]>\n<a><!--c--><![CDATA[<b>]]></a>\n",
            "", true },
        ParseCase {
            "<a><b></a>", "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>", false },
        ParseCase { "<a></b></a>", "<lone_end_tag tagname=\"b\" offset=\"3\"/>", false },
        ParseCase { "<a/><b/>", "<root_has_sibling/>", false },
        ParseCase { "just text", "<no_root_element/>", false },
        ParseCase { "<1a/>", "<first_tag_syntax offset=\"0\"/><no_root_element/>", false },
        ParseCase { "<a><!x></a>", "<exclamation_tag_syntax offset=\"3\"/>", false },
        ParseCase { "<a><!-x></a>", "<comment_tag_syntax offset=\"3\"/>", false },
        ParseCase { "<a><![x></a>", "<cdata_section_syntax offset=\"3\"/>", false },
        ParseCase { "<!DOCTYPE a [<!X>]><a/>",
            "<doctype_tag_syntax offset=\"13\"/><exclamation_tag_syntax offset=\"13\"/>", false },
        ParseCase { "<a><b",
            "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/>"
            "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"5\"/>",
            false },
        ParseCase { "<a></a",
            "<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/>"
            "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>",
            false },
        ParseCase {
            "<a/><!-- x", "<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>", false },
        ParseCase { "<a/><![CDATA[x",
            "<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>", false },
        // A second one is found unterminated as the first, without a scan of its own.
        ParseCase { "<a><![CDATA[x<![CDATA[yyyyyyyy</a>",
            "<unterminated_tag_syntax type=\"cdata_section\" offset=\"3\"/>"
            "<unterminated_tag_syntax type=\"cdata_section\" offset=\"13\"/>",
            false },
        ParseCase { "<a/><?pi",
            "<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>", false },
        ParseCase { "<a/><!DOCTYPE a",
            "<unterminated_tag_syntax type=\"document_type\" offset=\"4\"/>", false },
        ParseCase { "<a/><", "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>", false },
        // A ">" inside a quoted value does not end the tag; "/>" after a closing quote is empty.
        ParseCase { "<a x='>'/>", "", true }, ParseCase { "<a x = \"1\" />", "", true },
        // "/" after an unquoted value does not make an empty-element tag.
        ParseCase {
            "<a x=y/>", "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>", false },
        // A quote not right after "=" is an ordinary character.
        ParseCase { "<a x'>y</a>", "", true },
        // The end tag names the element up to a separator.
        ParseCase { "<a:b x='1'>t</a:b >", "", true },
        ParseCase { "<A></a>",
            "<lone_end_tag tagname=\"a\" offset=\"3\"/><unended_start_tag tagname=\"A\" "
            "offset=\"0\" offset2=\"7\"/>",
            false }));

TEST(XmlParser, IgnoresCaseWhenAsked)
{
    XmlDocument doc;
    doc.setOptions(optionIgnoreCase);
    EXPECT_TRUE(doc.setText(u"<A><b></B></a>"));
    EXPECT_TRUE(doc.seekElement(u"a"));
    EXPECT_FALSE(doc.setText(u"<A><b><C></c></a>"));
    EXPECT_EQ(
        toUtf8(doc.resultLog()), "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"14\"/>");
    EXPECT_EQ(doc.entry(1).endTagLength(), 4u);
}

// Links of one element: parent, first child, next sibling, previous sibling.
void expectLinks(const XmlDocument& doc, ElementIndex e, ElementIndex parent, ElementIndex first,
    ElementIndex next, ElementIndex previous)
{
    SCOPED_TRACE("entry " + std::to_string(e));
    EXPECT_EQ(doc.entry(e).parent, parent);
    EXPECT_EQ(doc.entry(e).firstChild, first);
    EXPECT_EQ(doc.entry(e).nextSibling, next);
    EXPECT_EQ(doc.entry(e).previousSibling, previous);
}

TEST(XmlParser, BuildsTheIndexWithSiblingRing)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a>x</a><b/><c></c></r>"));
    ASSERT_EQ(doc.entryCount(), 5u);
    expectLinks(doc, 0, 0, 1, 0, 0);
    expectLinks(doc, 1, 0, 2, 0, 1);
    expectLinks(doc, 2, 1, 0, 3, 4); // the first child points back to the last
    expectLinks(doc, 3, 1, 0, 4, 2);
    expectLinks(doc, 4, 1, 0, 0, 3);
    const ElementEntry& a = doc.entry(2);
    EXPECT_EQ(a.start, 3u);
    EXPECT_EQ(a.length, 8u);
    EXPECT_EQ(a.startTagLength(), 3u);
    EXPECT_EQ(a.endTagLength(), 4u);
    EXPECT_EQ(a.level(), 1u);
    EXPECT_TRUE(a.hasFlag(flagFirstChild));
    EXPECT_FALSE(doc.entry(3).hasFlag(flagFirstChild));
    EXPECT_EQ(doc.entry(3).length, doc.entry(3).startTagLength());
    EXPECT_EQ(doc.entry(0).length, doc.text().size());
}

TEST(XmlParser, CutOffElementsHandTheirChildrenToTheirParent)
{
    XmlDocument doc;
    // b and c are never ended; </r> closes r, so b, c and their children end up under r.
    EXPECT_FALSE(doc.setText(u"<r><b><x/><c><y/></r>"));
    EXPECT_EQ(toUtf8(doc.resultLog()),
        "<unended_start_tag tagname=\"c\" offset=\"10\" offset2=\"18\"/>"
        "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"18\"/>");
    // r=1 b=2 x=3 c=4 y=5: r's children are now b, x, c, y in document order.
    expectLinks(doc, 1, 0, 2, 0, 1);
    expectLinks(doc, 2, 1, 0, 3, 5);
    expectLinks(doc, 3, 1, 0, 4, 2);
    expectLinks(doc, 4, 1, 0, 5, 3);
    expectLinks(doc, 5, 1, 0, 0, 4);
    for (ElementIndex e : { 2u, 4u }) {
        EXPECT_TRUE(doc.entry(e).hasFlag(flagStartTagNeverEnded));
        EXPECT_EQ(doc.entry(e).length, doc.entry(e).startTagLength());
        EXPECT_EQ(doc.entry(e).endTagLength(), 0u);
    }
    for (ElementIndex e = 2; e <= 5; ++e)
        EXPECT_EQ(doc.entry(e).level(), 1u);
    EXPECT_TRUE(doc.entry(0).hasFlag(flagDocumentError));
    EXPECT_EQ(doc.entry(1).endTagLength(), 4u);
}

TEST(XmlParser, ContentErrorFlagsMarkTheElementAndMoveUpOnCutOff)
{
    XmlDocument doc;
    doc.setText(u"<r><a><1></a><b><2></r>");
    EXPECT_TRUE(doc.entry(2).hasFlag(flagContentError)); // a holds "<1>"
    EXPECT_FALSE(doc.entry(3).hasFlag(flagContentError)); // b was cut off: its error moved to r
    EXPECT_TRUE(doc.entry(1).hasFlag(flagContentError));
}

TEST(XmlParser, SurvivesDeepAndBrokenNesting)
{
    constexpr int depth = 200000;
    std::u16string open;
    for (int i = 0; i < depth; ++i)
        open += u"<a>";
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(open));
    EXPECT_EQ(doc.entryCount(), static_cast<ElementIndex>(depth + 1));
    EXPECT_LT(doc.resultLog().size(), 1200u); // the log stops growing past 999 characters
    // Every element was cut off and now sits at the top level.
    EXPECT_EQ(doc.entry(depth).parent, 0u);

    std::u16string nested = open;
    for (int i = 0; i < depth; ++i)
        nested += u"</a>";
    EXPECT_TRUE(doc.setText(nested));
    EXPECT_EQ(doc.entry(depth).level(), 0xFFFF); // the depth saturates
    EXPECT_EQ(doc.entry(depth).parent, static_cast<ElementIndex>(depth - 1));
}

TEST(XmlParser, UnterminatedMarkupRepeatedManyTimesStaysCheap)
{
    // Each of these would rescan to the end of the text on every "<".
    for (std::u16string unit :
        { u"<a x='", u"<!--", u"<?", u"<![C", u"</", u"<!DOCTYPE <!E '", u"<a<" }) {
        std::u16string text;
        for (int i = 0; i < 40000; ++i)
            text += unit;
        XmlDocument doc;
        EXPECT_FALSE(doc.setText(text));
    }
}

TEST(XmlParser, IndexGrowsPastItsFirstEstimate)
{
    std::u16string text = u"<r>";
    for (int i = 0; i < 70000; ++i)
        text += u"<e/>";
    text += u"</r>";
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(text));
    EXPECT_EQ(doc.entryCount(), 70002u);
    EXPECT_EQ(doc.entry(70001).start, 3u + 4u * 69999u);
    EXPECT_EQ(doc.entry(doc.entry(1).firstChild).previousSibling, 70001u);
}

} // namespace
} // namespace kadrix::xml
