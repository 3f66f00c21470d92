/*
 * Checks the XML spreadsheet text that spreadsheetDocument builds against a fixed expected layout.
 * The layout is a styled head with four columns, two bold information rows, two yellow header
 * rows, one row per data row, then the closing tags. Other tests check how cell texts are typed,
 * trimmed and escaped, and that writeSpreadsheetDocument replaces the file or reports an error.
 * When soffice is installed, the written document is also converted to CSV and the numbers read
 * back are compared.
 */
#include "CsvRows.h"
#include "NumericLocale.h"
#include "core/TempDir.h"

#include "results/SpreadsheetExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

using namespace qv::results;

namespace {

// informationRows spells this instant's date and time literally, so every expected document relies
// on the export rendering it as shown there.
constexpr int32_t kTestTime = 1299506709; // 07.03.2011 14:05:09 UTC

// The fixed prologue of every document: style 1 is bold for the information rows, style 2 is bold
// on yellow for the header rows, and the sheet's first column is 120 wide and the other three 150.
const std::string kHead
    = "<?xml version=\"1.0\"?>\n"
      "<ss:Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      "<ss:Styles>\n"
      "  <ss:Style ss:ID=\"1\">\n"
      "    <ss:Font ss:Bold=\"1\"/>\n"
      "  </ss:Style>\n"
      "  <ss:Style ss:ID=\"2\">\n"
      "    <ss:Font ss:Bold=\"1\"/>\n"
      "    <ss:Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/>\n"
      "  </ss:Style>\n"
      "</ss:Styles>\n"
      "<ss:Worksheet ss:Name=\"Sheet1\">\n"
      "  <ss:Table>\n"
      "      <ss:Column ss:Width=\"120\"/>\n"
      "      <ss:Column ss:Width=\"150\"/>\n"
      "      <ss:Column ss:Width=\"150\"/>\n"
      "      <ss:Column ss:Width=\"150\"/>\n";

// The name is inserted without escaping, so only names free of markup characters may be passed
// here.
std::string informationRows(const std::string& name)
{
    // Each information text ends in CR LF and a space before the closing tag, which the expected
    // text must reproduce byte for byte.
    return "    <ss:Row ss:StyleID=\"1\"><ss:Cell><ss:Data ss:Type=\"String\">Name: " + name
        + "\r\n </ss:Data></ss:Cell></ss:Row>\n"
          "    <ss:Row ss:StyleID=\"1\"><ss:Cell><ss:Data ss:Type=\"String\">Date: 07.03.2011  at  "
          "14:05:09\r\n </ss:Data></ss:Cell></ss:Row>\n";
}

// The header cells keep the export's padding spaces, for example two after "Force", and the second
// row holds the units.
const std::string kHeaderRows
    = "  <ss:Row>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> Time interval "
      "</ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> Force  </ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> Speed </ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> Power </ss:Data></ss:Cell>\n"
      "    </ss:Row>\n"
      "  <ss:Row>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> (ms) </ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> (N) </ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> (km/h) </ss:Data></ss:Cell>\n"
      "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> (W) </ss:Data></ss:Cell>\n"
      "    </ss:Row>\n";

const std::string kTail = "    </ss:Table>\n</ss:Worksheet>\n</ss:Workbook>\n";

// The text goes in as given, so expected cells that contain escaped markup must be passed already
// escaped.
std::string cell(const std::string& type, const std::string& text)
{
    return "      <ss:Cell><ss:Data ss:Type=\"" + type + "\">" + text + "</ss:Data></ss:Cell>\n";
}

} // namespace

// An empty row list gives head, information rows, header rows and tail with no data rows, whether
// the name is non-ASCII or empty.
TEST(SpreadsheetExport, EmptyListDocument)
{
    EXPECT_EQ(spreadsheetDocument("Jana Nováková", kTestTime, {}),
        kHead + informationRows("Jana Nováková") + kHeaderRows + kTail);
    // an empty name still gives "Name: " and CR LF
    EXPECT_EQ(
        spreadsheetDocument("", kTestTime, {}), kHead + informationRows("") + kHeaderRows + kTail);
}

TEST(SpreadsheetExport, CellTypes)
{
    // Padded texts with decimal commas, an empty text and "nan", to show how each is typed.
    const std::vector<RowTexts> rows {
        { "       1 -       1", " 123,4", "    12", " 411.3" },
        { "  2500", "", " -0,5 ", "nan" },
    };
    // Leading spaces of the first label go but its inner spaces stay, and it remains a String. "
    // 123,4" becomes Number 123.4, " -0,5 " loses both spaces and becomes -0.5, the empty text is
    // an empty String cell, and "nan" is typed Number unchanged.
    const std::string data = "  <ss:Row>\n" + cell("String", "1 -       1")
        + cell("Number", "123.4") + cell("Number", "12") + cell("Number", "411.3") + "  </ss:Row>\n"
        + "  <ss:Row>\n" + cell("Number", "2500") + cell("String", "") + cell("Number", "-0.5")
        + cell("Number", "nan") + "  </ss:Row>\n";
    EXPECT_EQ(spreadsheetDocument("X", kTestTime, rows),
        kHead + informationRows("X") + kHeaderRows + data + kTail);
}

TEST(SpreadsheetExport, MarkupInTextsIsEscaped)
{
    const std::vector<RowTexts> rows { { "<1>", "&", "1", "2" } };
    // The control character \x01 is expected to vanish from the name and the quotes to stay, while
    // &, < and > become entities.
    const std::string doc = spreadsheetDocument("Tom & Jerry <\x01\"Team\">", kTestTime, rows);
    EXPECT_NE(doc.find("Name: Tom &amp; Jerry &lt;\"Team\"&gt;\r\n </ss:Data>"), std::string::npos);
    EXPECT_NE(doc.find(cell("String", "&lt;1&gt;")), std::string::npos);
    // The "&" in the second column is expected as a Number cell, so the type there does not follow
    // from the text parsing as a number.
    EXPECT_NE(doc.find(cell("Number", "&amp;")), std::string::npos);
}

// A second write leaves only the second content, and a path inside a missing folder returns false
// with a non-empty error text.
TEST(SpreadsheetExport, WriteReplacesTheFile)
{
    TempDir dir;
    const auto path = dir / std::string(kExportFileName);
    ASSERT_TRUE(writeSpreadsheetDocument(path, "first"));
    ASSERT_TRUE(writeSpreadsheetDocument(path, "second"));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
    std::string error;
    EXPECT_FALSE(writeSpreadsheetDocument(dir / "missing" / "noname.xml", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SpreadsheetExport, LibreOfficeReadsTheNumbers)
{
    // `command -v` exits non-zero when soffice is not on the PATH, and the test is then skipped
    // rather than failed.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed; the spreadsheet check "
                        "is skipped";

    TempDir dir;
    std::vector<RowTexts> rows;
    {
        // the texts as a decimal-comma locale shows them
        const NumericLocale comma(kCommaLocale);
        // The texts are made while the comma locale is active, so this run feeds decimal commas
        // into the export.
        rows.push_back(intervalRowTexts({ 1, 1000, 123.4f, 12.0f, 411.3f }));
        rows.push_back(intervalRowTexts({ 1001, 2000, -5.25f, 3.0f, 1999.9943f }));
        rows.push_back(intervalRowTexts({ 2001, 2500, 0.0f, 0.0f, 0.0f }));
    }
    const auto xml = dir / std::string(kExportFileName);
    ASSERT_TRUE(writeSpreadsheetDocument(xml, spreadsheetDocument("Tom & Jerry", kTestTime, rows)));

    // A profile folder inside the temporary folder keeps soffice from using the user's own
    // profile, and timeout stops a hung conversion after 180 s. The converted file takes the
    // document's base name, which is why noname.csv is opened below.
    const std::string command = "cd '" + dir.path().string()
        + "' && timeout 180 soffice -env:UserInstallation=file://" + (dir / "profile").string()
        + " --headless --convert-to csv --outdir '" + dir.path().string() + "' '" + xml.string()
        + "' >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "soffice failed, see its log";
    std::ifstream in(dir / "noname.csv");
    ASSERT_TRUE(in) << "soffice wrote no CSV";
    const auto csv = parseCsv(std::string(std::istreambuf_iterator<char>(in), {}));

    // name, date, two header rows, then the data rows
    ASSERT_EQ(csv.size(), 7u);
    // rfind(prefix, 0) == 0 checks only the start, since CR LF and a space follow the text in the
    // cell.
    EXPECT_EQ(csv[0][0].rfind("Name: Tom & Jerry", 0), 0u);
    EXPECT_EQ(csv[1][0].rfind("Date: ", 0), 0u);
    EXPECT_EQ(csv[2][0], " Time interval ");
    EXPECT_EQ(csv[3][3], " (W) ");
    // The numbers read back carry one decimal place: -5.25 comes back as -5.2 and 1999.9943 as
    // 2000.0.
    const double expected[3][3] = { { 123.4, 12, 411.3 }, { -5.2, 3, 2000.0 }, { 0, 0, 0 } };
    for (int r = 0; r < 3; ++r) {
        // Rows 0 to 3 are name, date and the two header rows, so data row r is CSV row 4 + r.
        const auto& row = csv[static_cast<std::size_t>(4 + r)];
        ASSERT_EQ(row.size(), 4u);
        const std::string& label = rows[static_cast<std::size_t>(r)][0];
        // The label is compared without its leading spaces, because the export strips them.
        EXPECT_EQ(row[0], label.substr(label.find_first_not_of(' ')));
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(
                std::strtod(row[static_cast<std::size_t>(c + 1)].c_str(), nullptr), expected[r][c])
                << "row " << r << " column " << c + 1 << ": "
                << row[static_cast<std::size_t>(c + 1)];
    }
}
