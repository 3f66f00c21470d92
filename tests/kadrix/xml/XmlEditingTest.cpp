/*
 * Tests XmlDocument's element index against the text it describes. Index 0 is the whole document
 * and elements follow from 1 in document order, each entry holding start, length, tag lengths and
 * parent, child and sibling links. The tests decode element content with elementText and move a
 * cursor with seekElement, which searches forward among siblings, and enterElement, which steps
 * into the current element. They also edit with setElementText and appendElement, which must shift
 * every later entry so the index equals a fresh parse. Last they save and reload files and compare
 * the bytes and the conversion log.
 */
#include "xml/XmlDocument.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kadrix::xml {
namespace {

// Holds one element content and the text elementText should decode from it.
struct TextCase {
    std::u16string content;
    std::u16string expected;
};

class ElementText : public testing::TestWithParam<TextCase> { };

TEST_P(ElementText, DecodesTheContent)
{
    XmlDocument doc;
    // The content is wrapped in a single root so seekElement finds it at the top level.
    doc.setText(u"<a>" + GetParam().content + u"</a>");
    ASSERT_TRUE(doc.seekElement(u"a"));
    EXPECT_EQ(toUtf8(doc.elementText(doc.currentElement())), toUtf8(GetParam().expected));
}

// Named and numeric references decode only when known, terminated and case-exact, and numeric ones
// only to valid code points; all others stay as written. Comments and processing instructions
// vanish, CDATA is copied raw, an unterminated CDATA yields nothing, a child element empties the
// result, and content that is only white space and a comment reads as empty.
INSTANTIATE_TEST_SUITE_P(Cases, ElementText,
    testing::Values(TextCase { u"x &amp; y", u"x & y" }, TextCase { u"&#x41;&#66;", u"AB" },
        TextCase { u"&bogus;", u"&bogus;" },
        TextCase { u"&lt;&gt;&quot;&apos;&euro;&Scaron;&hearts;", u"<>\"'€Š♥" },
        TextCase { u"&#x1F600;", u"\U0001F600" }, TextCase { u"&#X1f600;", u"\U0001F600" },
        TextCase { u"&#0; &#x110000; &#xD800;", u"&#0; &#x110000; &#xD800;" },
        TextCase { u"&amp &ampx;", u"&amp &ampx;" }, TextCase { u"&abcdefghij;", u"&abcdefghij;" },
        TextCase { u"&abcdefgh; &é;", u"&abcdefgh; &é;" }, TextCase { u"&&amp;", u"&&" },
        TextCase { u"&AMP;", u"&AMP;" }, TextCase { u"Skúška", u"Skúška" },
        TextCase { u"1<!--c-->2", u"12" }, TextCase { u"<b/>t", u"" },
        TextCase { u"<![CDATA[<x>&amp;]]>y", u"<x>&amp;y" },
        TextCase { u"<![CDATA[x<![CDATA[yyyyyyyy", u"" }, TextCase { u"a<?pi x?>b", u"ab" },
        TextCase { u"\r\n  <!--c-->\r\n", u"" }, TextCase { u" x <!--c--> y", u" x  y" },
        TextCase { u"", u"" }));

TEST(XmlNavigation, SeekMovesForwardAmongSiblingsOnly)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a>1</a><b>2</b><a>3</a></r>"));
    EXPECT_FALSE(doc.seekElement(u"a")); // the children of r are not candidates yet
    // With no current element there is nothing to enter.
    EXPECT_FALSE(doc.enterElement());
    ASSERT_TRUE(doc.seekElement(u"r"));
    // Entering makes r, index 1, the parent and leaves no current child: index 0 with node kind
    // nodeNone.
    ASSERT_TRUE(doc.enterElement());
    EXPECT_EQ(doc.parentElement(), 1u);
    EXPECT_EQ(doc.currentElement(), 0u);
    EXPECT_EQ(doc.nodeKind(), nodeNone);
    ASSERT_TRUE(doc.seekElement(u"b"));
    EXPECT_EQ(doc.elementText(doc.currentElement()), u"2");
    // The search starts after the current element, so it skips the first a and lands on the third
    // child.
    ASSERT_TRUE(doc.seekElement(u"a"));
    EXPECT_EQ(doc.elementText(doc.currentElement()), u"3");
    ElementIndex third = doc.currentElement();
    EXPECT_FALSE(doc.seekElement(u"b"));
    EXPECT_EQ(doc.currentElement(), third); // a failed seek keeps the position
    // A name with a leading slash matches no start tag, so the end tag of a is not found.
    EXPECT_FALSE(doc.seekElement(u"/a"));
    EXPECT_EQ(doc.nodeKind(), nodeElement);
}

TEST(XmlNavigation, EmptyNameTakesTheNextElementAndNamesStopAtSeparators)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><x/><y a='1'/></r>"));
    // An empty name takes the next element, here the root.
    ASSERT_TRUE(doc.seekElement());
    ASSERT_TRUE(doc.enterElement());
    ASSERT_TRUE(doc.seekElement());
    EXPECT_EQ(doc.tagName(doc.currentElement()), u"x");
    // The name comparison stops at the slash, so "y/" matches the element y.
    ASSERT_TRUE(doc.seekElement(u"y/"));
    EXPECT_EQ(doc.tagName(doc.currentElement()), u"y");
}

TEST(XmlEditing, SetElementTextSplicesAndShiftsLaterElements)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a>old</a><b>x</b><c/></r>"));
    doc.seekElement();
    doc.enterElement();
    doc.seekElement(u"a");
    // <, > and & are escaped while double quotes are kept, and the decoded text reads back
    // unchanged.
    EXPECT_TRUE(doc.setElementText(doc.currentElement(), u"<new> & \"q\""));
    EXPECT_EQ(doc.text(), u"<r><a>&lt;new&gt; &amp; \"q\"</a><b>x</b><c/></r>");
    EXPECT_EQ(doc.elementText(doc.currentElement()), u"<new> & \"q\"");
    doc.seekElement(u"b");
    // b's entry was shifted by the longer text, so it still reads x.
    EXPECT_EQ(doc.elementText(doc.currentElement()), u"x");
    doc.seekElement(u"c");
    // An empty element tag is rewritten as a start and end tag, and the lengths of r at 1 and the
    // document at 0 grow to the new text size.
    EXPECT_TRUE(doc.setElementText(doc.currentElement(), u""));
    EXPECT_EQ(doc.text(), u"<r><a>&lt;new&gt; &amp; \"q\"</a><b>x</b><c></c></r>");
    EXPECT_EQ(doc.entry(1).length, doc.text().size());
    EXPECT_EQ(doc.entry(0).length, doc.text().size());
    // The edited document parses to the same index.
    XmlDocument fresh;
    // Comparing every entry with a fresh parse catches any start, length or tag length the edit
    // did not shift.
    ASSERT_TRUE(fresh.setText(doc.text()));
    ASSERT_EQ(fresh.entryCount(), doc.entryCount());
    for (ElementIndex e = 0; e < doc.entryCount(); ++e) {
        EXPECT_EQ(fresh.entry(e).start, doc.entry(e).start);
        EXPECT_EQ(fresh.entry(e).length, doc.entry(e).length);
        EXPECT_EQ(fresh.entry(e).tagLengths, doc.entry(e).tagLengths);
    }
}

TEST(XmlEditing, SetElementTextRefusesElementsWithChildren)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<a><b/></a>"));
    // Element 1 has a child, 0 is the document entry and 9 is past the end; all three are refused
    // and the text is unchanged.
    EXPECT_FALSE(doc.setElementText(1, u"x"));
    EXPECT_FALSE(doc.setElementText(0, u"x"));
    EXPECT_FALSE(doc.setElementText(9, u"x"));
    EXPECT_EQ(doc.text(), u"<a><b/></a>");
}

TEST(XmlEditing, EndTagsLongerThanTheirFieldStillBoundTheContent)
{
    // The end tag is padded with over 2000 blanks, more than an entry can record as its length.
    const std::u16string blanks(2000, u' ');
    XmlDocument doc;
    ASSERT_TRUE(doc.setText(u"<r><a>x</a" + blanks + u"></r>"));
    // The recorded end tag length is capped at maxEndTagLength, yet the content is still bounded
    // by the real end tag, so it reads x and the edit replaces only x.
    EXPECT_EQ(doc.entry(2).endTagLength(), maxEndTagLength);
    EXPECT_EQ(doc.elementText(2), u"x");
    EXPECT_TRUE(doc.setElementText(2, u"yz"));
    EXPECT_EQ(doc.text(), u"<r><a>yz</a" + blanks + u"></r>");
    EXPECT_TRUE(doc.parse());
}

// Describes one append: where the cursor is put, what value the new element n gets, whether line
// breaks are left out, and the expected text.
struct AppendCase {
    std::u16string text;
    int enterDepth; // elements entered from the top before appending
    std::u16string seek; // then sought among the children, if any
    // nullopt writes an empty element tag <n/>, while an empty string writes <n></n>.
    std::optional<std::u16string> value;
    // True leaves out the CRLFs otherwise written around the new element.
    bool withoutLineBreaks;
    std::u16string expected;
};

class AppendElement : public testing::TestWithParam<AppendCase> { };

TEST_P(AppendElement, PlacesTheNewElement)
{
    const AppendCase& c = GetParam();
    XmlDocument doc;
    doc.setText(c.text);
    for (int i = 0; i < c.enterDepth; ++i) {
        ASSERT_TRUE(doc.seekElement());
        ASSERT_TRUE(doc.enterElement());
    }
    if (!c.seek.empty()) {
        ASSERT_TRUE(doc.seekElement(c.seek));
    }
    // Recorded to show that appending keeps the cursor's level while making the new element
    // current.
    ElementIndex parent = doc.parentElement();
    if (c.value)
        EXPECT_TRUE(doc.appendElement(u"n", std::u16string_view(*c.value), c.withoutLineBreaks));
    else
        EXPECT_TRUE(doc.appendElement(u"n", std::nullopt, c.withoutLineBreaks));
    EXPECT_EQ(toUtf8(doc.text()), toUtf8(c.expected));
    EXPECT_EQ(doc.parentElement(), parent);
    EXPECT_EQ(doc.tagName(doc.currentElement()), u"n");
    // The index agrees with a fresh parse of the result.
    XmlDocument fresh;
    fresh.setText(doc.text());
    ASSERT_EQ(fresh.entryCount(), doc.entryCount());
    for (ElementIndex e = 0; e < doc.entryCount(); ++e) {
        EXPECT_EQ(doc.entry(e).length, fresh.entry(e).length) << e;
        EXPECT_EQ(doc.entry(e).tagLengths, fresh.entry(e).tagLengths) << e;
    }
}

// A sibling goes after the current element and the white space up to the next tag, or straight
// after it with a CRLF before following text. Appending into an empty element tag opens it, a
// child goes last in its parent's content, and with no element entered it goes at the end of the
// text.
INSTANTIATE_TEST_SUITE_P(Rules, AppendElement,
    testing::Values(
        // After the current element and the white space up to the next "<".
        AppendCase {
            u"<r>\r\n<a/>\r\n</r>", 1, u"a", std::nullopt, false, u"<r>\r\n<a/>\r\n<n/>\r\n</r>" },
        AppendCase { u"<r><a/>x</r>", 1, u"a", std::nullopt, false, u"<r><a/><n/>\r\nx</r>" },
        // Into an empty-element parent, which is opened.
        AppendCase { u"<a/>", 1, u"", std::nullopt, false, u"<a>\r\n<n/>\r\n</a>" },
        AppendCase { u"<a />", 1, u"", std::nullopt, true, u"<a ><n/></a>" },
        // Into a parent with empty content.
        AppendCase { u"<a></a>", 1, u"", std::nullopt, false, u"<a>\r\n<n/>\r\n</a>" },
        // At the end of the parent's content, or of the text.
        AppendCase { u"<a><x/></a>", 1, u"", std::u16string(u"1 < 2"), false,
            u"<a><x/><n>1 &lt; 2</n>\r\n</a>" },
        AppendCase { u"", 0, u"", std::nullopt, false, u"<n/>\r\n" },
        AppendCase { u"<?xml version=\"1.0\"?>\n", 0, u"", std::u16string(), true,
            u"<?xml version=\"1.0\"?>\n<n></n>" }));

// Start, length and tag lengths of every element in document order.
std::vector<std::array<std::uint32_t, 3>> elementsInTextOrder(const XmlDocument& doc)
{
    std::vector<std::array<std::uint32_t, 3>> out;
    // Starts from the document entry's first child; index 0 marks no element, as for a missing
    // child or sibling.
    std::vector<ElementIndex> pending { doc.entry(0).firstChild };
    while (!pending.empty()) {
        ElementIndex e = pending.back();
        pending.pop_back();
        if (e == 0)
            continue;
        const ElementEntry& entry = doc.entry(e);
        out.push_back({ entry.start, entry.length, entry.tagLengths });
        // The sibling is pushed before the child so the child is popped first, giving preorder,
        // the order in which start tags appear in the text.
        pending.push_back(entry.nextSibling);
        pending.push_back(entry.firstChild);
    }
    return out;
}

TEST(XmlEditing, ManyAppendsAndEditsKeepTheIndexAsAParseWouldBuildIt)
{
    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\"?>\n");
    // appendElement makes the new element current, so enterElement then steps into kluby.
    doc.appendElement(u"kluby");
    doc.enterElement();
    // Builds 300 clubs whose text length is i mod 7, so every seventh stays empty and the rest
    // grow by different amounts.
    for (int i = 0; i < 300; ++i) {
        doc.appendElement(u"klub");
        doc.setElementText(
            doc.currentElement(), std::u16string(static_cast<std::size_t>(i % 7), u'x'));
    }
    // Edits before the end move every element behind them.
    XmlDocument edited;
    edited.setText(doc.text());
    ASSERT_TRUE(edited.seekElement(u"kluby"));
    ASSERT_TRUE(edited.enterElement());
    ASSERT_TRUE(edited.seekElement(u"klub"));
    // Lengthening the first club and inserting two after it shifts the start of every later club.
    ASSERT_TRUE(edited.setElementText(edited.currentElement(), u"longer name"));
    ASSERT_TRUE(edited.appendElement(u"klub", std::u16string_view(u"inserted")));
    ASSERT_TRUE(edited.appendElement(u"klub"));
    // Both built documents must have the same starts, lengths and tag lengths, in document order,
    // as a fresh parse of their text.
    for (const XmlDocument* built : { &doc, &edited }) {
        XmlDocument fresh;
        ASSERT_TRUE(fresh.setText(built->text()));
        EXPECT_EQ(elementsInTextOrder(*built), elementsInTextOrder(fresh));
    }
}

TEST(XmlEditing, AppendsUnderACutOffElementStayInsideIt)
{
    // "a" is never ended, so the blank line after its start tag lies outside it.
    XmlDocument doc;
    doc.setText(u"<a>\r\n");
    ASSERT_TRUE(doc.seekElement(u"a"));
    ASSERT_TRUE(doc.enterElement());
    // Without line breaks the new elements go straight after the start tag, before the CRLF.
    for (std::u16string_view name : { u"n", u"m" })
        ASSERT_TRUE(doc.appendElement(name, std::nullopt, true));
    EXPECT_EQ(doc.text(), u"<a><n/><m/>\r\n");
    // Every appended entry, from index 2 on, has a as its parent and lies within a's recorded
    // range.
    for (ElementIndex e = 2; e < doc.entryCount(); ++e) {
        const ElementEntry& parent = doc.entry(doc.entry(e).parent);
        EXPECT_EQ(doc.entry(e).parent, 1u);
        EXPECT_GE(doc.entry(e).start, parent.start) << e;
        EXPECT_LE(doc.entry(e).start + doc.entry(e).length, parent.start + parent.length) << e;
    }
}

TEST(XmlEditing, WritesTheRegistersSubjectFileCharacterForCharacter)
{
    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\"?>\n");
    ASSERT_TRUE(doc.appendElement(u"SubjectInfo"));
    ASSERT_TRUE(doc.enterElement());
    // The field order and values match the register's saved record, with Komentar empty.
    const std::pair<std::u16string, std::u16string> fields[]
        = { { u"Meno", u"Ôsmy" }, { u"Priezvisko", u"Skúška" }, { u"Rok", u"1980" },
              { u"Mesiac", u"5" }, { u"Den", u"12" }, { u"Klub", u"Ľadový klub" }, { u"KG", u"70" },
              { u"CM", u"180" }, { u"Pohlavie", u"1" }, { u"Komentar", u"" } };
    for (const auto& [name, value] : fields) {
        ASSERT_TRUE(doc.appendElement(name));
        ASSERT_TRUE(doc.setElementText(doc.currentElement(), value));
    }
    ScratchDir dir;
    // saveFile writes UTF-8 bytes; every line break the appends added is CRLF while the
    // declaration keeps its LF.
    ASSERT_TRUE(doc.saveFile(dir / "subject.xml"));
    const std::string expected
        = "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>\xC3\x94smy</Meno>\r\n"
          "<Priezvisko>Sk\xC3\xBA\xC5\xA1ka</Priezvisko>\r\n<Rok>1980</Rok>\r\n<Mesiac>5</"
          "Mesiac>\r\n"
          "<Den>12</Den>\r\n<Klub>\xC4\xBD"
          "adov\xC3\xBD klub</Klub>\r\n<KG>70</KG>\r\n<CM>180</CM>\r\n"
          "<Pohlavie>1</Pohlavie>\r\n<Komentar></Komentar>\r\n</SubjectInfo>\r\n";
    EXPECT_EQ(readBytes(dir / "subject.xml"), expected);
    // The log records the UTF-16 source length and then the number of UTF-8 bytes written.
    EXPECT_EQ(toUtf8(doc.resultLog()),
        "<converted_from encoding=\"UTF-16\" length=\"" + std::to_string(doc.text().size())
            + "\"/><write encoding=\"UTF-8\" length=\"" + std::to_string(expected.size()) + "\"/>");

    XmlDocument back;
    ASSERT_TRUE(back.loadFile(dir / "subject.xml"));
    // Loading logs the bytes read, that UTF-8 was detected and the UTF-16 length, which equals
    // that of the saved text.
    EXPECT_EQ(toUtf8(back.resultLog()),
        "<read encoding=\"UTF-8\" length=\"" + std::to_string(expected.size())
            + "\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\""
            + std::to_string(doc.text().size()) + "\"/>");
    ASSERT_TRUE(back.seekElement(u"SubjectInfo"));
    ASSERT_TRUE(back.enterElement());
    for (const auto& [name, value] : fields) {
        ASSERT_TRUE(back.seekElement(name));
        EXPECT_EQ(back.elementText(back.currentElement()), value);
    }
}

TEST(XmlEditing, WritesTheClubListWithAndWithoutClubs)
{
    XmlDocument empty;
    empty.setText(u"<?xml version=\"1.0\"?>\n");
    empty.appendElement(u"kluby");
    empty.enterElement();
    // Entering an element and appending no children leaves kluby as an empty element tag.
    EXPECT_EQ(empty.text(), u"<?xml version=\"1.0\"?>\n<kluby/>\r\n");

    XmlDocument doc;
    doc.setText(u"<?xml version=\"1.0\"?>\n");
    doc.appendElement(u"kluby");
    doc.enterElement();
    for (std::u16string name : { u"A&B", u"Ľad" }) {
        doc.appendElement(u"klub");
        doc.setElementText(doc.currentElement(), name);
    }
    // Each club goes on its own CRLF line, & is escaped, and the result still parses.
    EXPECT_EQ(doc.text(),
        u"<?xml "
        u"version=\"1.0\"?>\n<kluby>\r\n<klub>A&amp;B</klub>\r\n<klub>Ľad</klub>\r\n</kluby>\r\n");
    EXPECT_TRUE(doc.parse());
}

} // namespace
} // namespace kadrix::xml
