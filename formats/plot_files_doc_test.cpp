// The examples of docs/plot-files.md, read back as plotview reads them: each must read without
// a refusal, hold what the sentence under it says, and be records of the file it names.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "formats/plot_file.hpp"
#include "testsupport/stop_outcome.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path();

std::vector<std::string> file_lines(const fs::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " does not open";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One example: the records between "<!-- example: SOURCE -->" and its closing fence, and the
// sentence after it, "plotview reads this KIND file as N WORD of M vertices." (or, for points,
// "as N points, titled `TITLE`.").
struct DocExample {
    std::size_t doc_line = 0; // of the marker, from 1
    std::string source;
    std::vector<std::string> records; // "..." marks a cut
    std::string kind;
    std::size_t count = 0;
    std::string word;
    std::size_t vertices = 0;
    std::string title;
};

std::vector<DocExample> doc_examples() {
    const std::vector<std::string> doc = file_lines(SOURCE_ROOT / "docs" / "plot-files.md");
    const std::regex marker(R"(<!-- example: (\S+) -->)");
    const std::regex claim(
        R"(plotview reads this (Polygon|Arc|label|Points) file as (\d+) )"
        R"((polygons|lines|points)(?: of (\d+) vertices)?(?:, titled `([^`]*)`)?\.)");
    std::vector<DocExample> examples;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(doc[i], m, marker)) continue;
        DocExample example;
        example.doc_line = i + 1;
        example.source = m[1];
        std::size_t j = i + 1;
        EXPECT_TRUE(j < doc.size() && doc[j] == "```text")
            << "line " << example.doc_line << ": no fence after the marker";
        for (++j; j < doc.size() && doc[j] != "```"; ++j) example.records.push_back(doc[j]);
        for (++j; j < doc.size() && doc[j].empty(); ++j) {
        }
        std::smatch c;
        if (j < doc.size() && std::regex_match(doc[j], c, claim)) {
            example.kind = c[1];
            example.count = std::stoul(c[2]);
            example.word = c[3];
            example.vertices = c[4].matched ? std::stoul(c[4]) : 0;
            example.title = c[5];
        } else {
            ADD_FAILURE() << "line " << example.doc_line << ": no sentence of what it reads as";
        }
        examples.push_back(std::move(example));
        i = j;
    }
    return examples;
}

struct KindWords {
    gw::PlotKind kind;
    std::string word; // what the sentence counts
};
const std::map<std::string, KindWords> KINDS = {
    {"Polygon", {gw::PlotKind::Polygon, "polygons"}},
    {"Arc", {gw::PlotKind::Arc, "lines"}},
    {"label", {gw::PlotKind::Labels, "lines"}},
    {"Points", {gw::PlotKind::Points, "points"}},
};

std::string where(const DocExample& example) {
    return "docs/plot-files.md, example at line " + std::to_string(example.doc_line) + " (" +
           example.source + ")";
}

// Reads the example as plotview reads a file, passing over the cuts.
void check_reads_as_said(const DocExample& example) {
    SCOPED_TRACE(where(example));
    ASSERT_TRUE(KINDS.contains(example.kind));
    EXPECT_EQ(example.word, KINDS.at(example.kind).word);
    gw::PlotLayer layer;
    layer.file = example.source;
    const gw::testing::Stop outcome = gw::testing::outcome_of([&] {
        long number = 0;
        for (const std::string& record : example.records) {
            ++number;
            if (record == "...") continue;
            gw::read_plot_line(layer, record, number);
            if (layer.ended) break;
        }
        gw::finish_plot_layer(layer);
    });
    ASSERT_EQ(outcome.status, -1) << "refused: " << outcome.error_text;
    EXPECT_EQ(layer.kind, KINDS.at(example.kind).kind);
    EXPECT_TRUE(layer.ended) << "the example does not show the file's end";
    if (example.kind == "Points") {
        EXPECT_EQ(layer.points.size(), example.count);
        EXPECT_TRUE(layer.paths.empty());
        EXPECT_EQ(layer.title, example.title);
    } else {
        EXPECT_EQ(layer.paths.size(), example.count);
        EXPECT_EQ(layer.vertices.size(), example.vertices);
        EXPECT_TRUE(layer.points.empty());
    }
}

// The records shown are the file's own, from its first line to its last: each run between
// cuts ("...") is a run of the file's lines, in the file's order, and a cut leaves lines out.
void check_records_of_source(const DocExample& example) {
    SCOPED_TRACE(where(example));
    const std::vector<std::string> source = file_lines(SOURCE_ROOT / example.source);
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& record : example.records) {
        if (record == "...")
            runs.emplace_back();
        else
            runs.back().push_back(record);
    }
    ASSERT_TRUE(std::none_of(runs.begin(), runs.end(), [](const auto& r) { return r.empty(); }))
        << "a cut at the start, at the end or after another cut";
    ASSERT_TRUE(std::equal(runs.front().begin(), runs.front().end(), source.begin(),
                           source.begin() + std::min(source.size(), runs.front().size())))
        << "the first records are not the file's first lines";
    auto at = source.begin() + static_cast<std::ptrdiff_t>(runs.front().size());
    for (std::size_t r = 1; r < runs.size(); ++r) {
        ASSERT_NE(at, source.end()) << "a cut after the file's last line";
        const auto found = std::search(at + 1, source.end(), runs[r].begin(), runs[r].end());
        ASSERT_NE(found, source.end()) << "after cut " << r << ", \"" << runs[r].front()
                                       << "\" and what follows are not lines of the file";
        at = found + static_cast<std::ptrdiff_t>(runs[r].size());
    }
    EXPECT_EQ(at, source.end()) << "the last record is not the file's last line";
}

TEST(PlotFilesDoc, ExamplesReadAsTheirSentencesSay) {
    std::map<std::string, int> shown;
    for (const DocExample& example : doc_examples()) {
        check_reads_as_said(example);
        ++shown[example.kind];
    }
    for (const auto& [kind, words] : KINDS)
        EXPECT_GE(shown[kind], 1) << "no example of a " << kind << " file";
}

TEST(PlotFilesDoc, ExamplesAreRecordsOfTheFilesTheyName) {
    for (const DocExample& example : doc_examples()) check_records_of_source(example);
}

} // namespace
