#include "pdf/pdf_export.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

#include "export_command/export_command.h"
#include "machine/screen/screen.h"
#include "support/export_files.h"
#include "support/loan.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;

// A line as pdftotext lays it out: blanks are only approximated, so runs of
// them count as one and the ends are trimmed.
std::string Words(const std::string& line) {
  std::istringstream in(line);
  std::string word, words;
  while (in >> word) words += (words.empty() ? "" : " ") + word;
  return words;
}

std::vector<std::string> NonBlankWords(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (!Words(line).empty())
      out.push_back(Words(line));
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One page's text, without its footer (the last line written on it).
std::vector<std::string> PageWords(const fs::path& pdf, int page) {
  std::vector<std::string> words =
      NonBlankWords(Lines(CommandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                        std::to_string(page) + " '" + pdf.string() + "' -")));
  if (!words.empty())
    words.pop_back();
  return words;
}

// Every word the graph's text cells show when it is finished.
std::vector<std::string> LabelWords(const LoanPlan& model, PlanGraph graph) {
  std::vector<std::string> cells(kScreenRows, std::string(kScreenColumns, ' '));
  const DrawingRecord record = RecordGraph(model, graph);
  for (const DrawingStep& step : record.steps()) {
    if (step.kind == DrawingStep::Kind::Character)
      cells[step.row - 1][step.column - 1] = static_cast<char>(step.code);
  }
  std::vector<std::string> words;
  for (const std::string& row : cells) {
    std::istringstream in(row);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

enum class Expected { Text, Graph };
struct ExpectedPage {
  Expected kind;
  std::vector<std::string> lines;
};

// The pages the document should have, in menu order, from the printed reports.
std::vector<ExpectedPage> ExpectedPages(const LoanPlan& model, const PlanChoices& choices) {
  std::vector<ExpectedPage> pages = {{Expected::Text, CoverSheetLines(model)}};
  const std::vector<PrintedReport> reports = PrintReports(model, choices, PrinterCharset::Utf8);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i == 1 || i == 3)
      pages.push_back({Expected::Graph, LabelWords(model, i == 1 ? PlanGraph::HomeEquity
                                                                 : PlanGraph::InterestPayments)});
    for (const auto& lines : PrinterPages(reports[i].bytes))
      pages.push_back({Expected::Text, lines});
  }
  return pages;
}

class ExportPdf : public ::testing::Test {
 protected:
  void Write(const testing::TypedLoan& loan, const PlanChoices& choices) {
    model = testing::EnterLoan(loan);
    testing::WriteFile(pdf, PlanPdf(*model, choices, {Paper::Letter, 1700000000, true}).value());
  }
  fs::path pdf = testing::ExportFolder() / "plan.pdf";
  std::unique_ptr<LoanPlan> model;
};

TEST(PrinterPagesTest, APageEndsAfter66LinesOrAtAFormFeed) {
  std::string bytes;
  for (int i = 1; i <= 70; ++i) bytes += std::to_string(i) + "\r\n";
  bytes += "\f\r\nlast\r\n\f\r\n";
  const auto pages = PrinterPages(bytes);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[1], (std::vector<std::string>{"67", "68", "69", "70"}));
  EXPECT_EQ(pages[2], (std::vector<std::string>{"last"}));
}

// Every printer page is one page, in menu order, and reads as its printer
// lines; the graph pages carry their labels.
TEST_F(ExportPdf, EachPageHoldsItsPrinterLinesInMenuOrder) {
  for (const SchedulePlans plans : {SchedulePlans::Optional, SchedulePlans::Both}) {
    Write({}, {8, plans});
    const std::vector<ExpectedPage> pages = ExpectedPages(*model, {8, plans});
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages.size()) + "\n"),
              std::string::npos)
        << info;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      const std::vector<std::string> got = PageWords(pdf, number);
      if (pages[i].kind == Expected::Text) {
        EXPECT_EQ(got, NonBlankWords(pages[i].lines)) << "page " << number;
      } else {
        std::string text;
        for (const std::string& line : got) text += " " + line + " ";
        ASSERT_GT(pages[i].lines.size(), 10u);
        for (const std::string& word : pages[i].lines)
          EXPECT_NE(text.find(" " + word + " "), std::string::npos)
              << "page " << number << ": " << word;
      }
    }
  }
}

TEST_F(ExportPdf, FooterNamesTheClientTheDateAndThePage) {
  Write({}, {8, SchedulePlans::Optional});
  const std::string page = CommandOutput("pdftotext -layout -f 2 -l 2 '" + pdf.string() + "' -");
  const std::vector<std::string> lines = NonBlankWords(Lines(page));
  EXPECT_EQ(lines.back(), "Pat Homeowner Prepared November 14, 2023 page 2 of 20");
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Title:           Personal Optional Payment Plan for Pat Homeowner"),
            std::string::npos);
  EXPECT_NE(info.find(std::string("Creator:         prepay ") + PREPAY_VERSION), std::string::npos);
  EXPECT_NE(info.find("CreationDate:    Tue Nov 14 22:13:20 2023 UTC"), std::string::npos);
}

TEST_F(ExportPdf, TheMonospaceFontIsEmbedded) {
  Write({}, {8, SchedulePlans::Optional});
  const std::string fonts = CommandOutput("pdffonts '" + pdf.string() + "'");
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\+DejaVuSansMono\s.*\syes\s+yes)"))) << fonts;
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

// Every inflated content stream of the document.
std::string Contents(const std::string& pdf) {
  std::string all;
  for (std::size_t at = 0; (at = pdf.find("stream", at)) != std::string::npos;) {
    std::size_t begin = pdf.find('\n', at) + 1;
    std::size_t end = pdf.find("endstream", begin);
    if (end == std::string::npos)
      break;
    std::vector<unsigned char> out(1 << 22);
    uLongf size = out.size();
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(pdf.data() + begin),
                   end - begin) == Z_OK)
      all.append(reinterpret_cast<const char*>(out.data()), size);
    at = end + 9;
  }
  return all;
}

std::size_t Occurrences(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(std::distance(
      std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The graphs are drawn as lines, not as a picture: lines that continue one
// another are one path, a line drawn twice is drawn once, dotted ones are
// dashed, and there is no image in the document.
TEST_F(ExportPdf, GraphsAreVectorLines) {
  Write({}, {8, SchedulePlans::Optional});
  std::set<std::array<int64_t, 4>> canvasLines;
  for (const PlanGraph graph : {PlanGraph::HomeEquity, PlanGraph::InterestPayments}) {
    const DrawingRecord record = RecordGraph(*model, graph);
    for (const DrawingStep& step : record.steps()) {
      if (step.kind == DrawingStep::Kind::Line && (step.x1 != step.x2 || step.y1 != step.y2))
        canvasLines.insert({step.x1, step.y1, step.x2, step.y2});
    }
  }
  const std::string contents = Contents(testing::FileBytes(pdf));
  // PDF separates operands by any white space, line breaks included.
  const std::size_t lineTo = Occurrences(contents, std::regex(R"(\s[-\d.]+\s+[-\d.]+\s+l(?=\s))"));
  const std::size_t moveTo = Occurrences(contents, std::regex(R"(\s[-\d.]+\s+[-\d.]+\s+m(?=\s))"));
  EXPECT_GT(canvasLines.size(), 100u);
  EXPECT_GT(lineTo, canvasLines.size() / 2);
  EXPECT_LT(moveTo, canvasLines.size() * 3 / 4) << "lines that continue one another are one path";
  EXPECT_TRUE(std::regex_search(contents, std::regex(R"(\] [-\d.]+ d\s)"))) << "no dashed line";
  EXPECT_EQ(testing::FileBytes(pdf).find("/Subtype /Image"), std::string::npos);
}

// A page rendered at 100 dpi in grey.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

GreyPage ReadGreyPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  GreyPage page;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
    return page;
  image.format = PNG_FORMAT_GRAY;
  page.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, page.pixels.data(), 0, nullptr) == 0)
    return {};
  page.width = static_cast<int>(image.width);
  page.height = static_cast<int>(image.height);
  return page;
}

// The graph pages look as they did when every line of the canvas was stroked
// on its own, its ends square like the canvas's pixels: the pictures below
// were rendered from such a document.
TEST_F(ExportPdf, TheGraphPagesLookAsEveryLineDrawnOnItsOwn) {
  Write({}, {8, SchedulePlans::Optional});
  const std::vector<ExpectedPage> pages = ExpectedPages(*model, {8, SchedulePlans::Optional});
  int graphs = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].kind != Expected::Graph)
      continue;
    ++graphs;
    const std::string number = std::to_string(i + 1);
    const fs::path rendered = pdf.parent_path() / ("graph-page-" + number);
    CommandOutput("pdftoppm -r 100 -gray -png -singlefile -f " + number + " -l " + number + " '" +
                  pdf.string() + "' '" + rendered.string() + "'");
    const GreyPage got = ReadGreyPng(rendered.string() + ".png");
    const GreyPage expected =
        ReadGreyPng(fs::path(PREPAY_TEST_DATA) / "pdf" / ("graph-page-" + number + ".png"));
    ASSERT_GT(expected.width, 0) << number;
    ASSERT_EQ(got.width, expected.width) << number;
    ASSERT_EQ(got.height, expected.height) << number;
    // Room for a rasteriser's rounding, none for a changed line.
    int differing = 0;
    for (std::size_t p = 0; p < got.pixels.size(); ++p)
      differing += std::abs(got.pixels[p] - expected.pixels[p]) > 16;
    EXPECT_LE(differing, 20) << "page " << number << ", rendered as " << rendered << ".png";
  }
  EXPECT_EQ(graphs, 2);
}

// A label written over a line covers it: the cell is painted white before its
// text, after the line.
TEST_F(ExportPdf, LabelsCoverTheLinesDrawnBeforeThem) {
  Write({}, {8, SchedulePlans::Optional});
  const DrawingRecord record = RecordGraph(*model, PlanGraph::HomeEquity);
  const std::vector<DrawingStep>& steps = record.steps();
  const auto firstText = std::find_if(steps.begin(), steps.end(), [](const DrawingStep& s) {
    return s.kind == DrawingStep::Kind::Character;
  });
  ASSERT_NE(firstText, steps.end());
  EXPECT_NE(firstText, steps.begin()) << "the frame is drawn before any label";
  const std::string contents = Contents(testing::FileBytes(pdf));
  EXPECT_TRUE(std::regex_search(contents, std::regex(R"(1 1 1 rg\s[^\n]* re\s*f)")));
}

// With SOURCE_DATE_EPOCH the same client gives the same bytes.
TEST(ExportPdfReproducible, SourceDateEpochGivesTheSameBytes) {
  const fs::path folder = testing::ExportFolder();
  testing::WriteFile(folder / "client.toml", testing::ClientFile({}, "investment_rate = 8\n"));
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  std::ostringstream out, err;
  for (const char* name : {"a.pdf", "b.pdf"}) {
    ASSERT_EQ(RunExport({(folder / "client.toml").string(), (folder / name).string()}, out, err,
                        PlanDocumentPdf),
              0)
        << err.str();
  }
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string a = testing::FileBytes(folder / "a.pdf");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, testing::FileBytes(folder / "b.pdf"));
}

}  // namespace
}  // namespace prepay
