/*
 * Presents an analytics summary as console text and, on request, as an HTML page or a PNG.
 * RunStats builds the summary from the analytics folder, prints it, and then picks the output form
 * by file extension. Charts is shared by both file forms, so they show the same four charts; the
 * HTML page adds tables and embeds the charts as inline SVG. The summary is passed along read-only
 * once it has been built.
 */
#include "app/StatsReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/StatsChart.h"

namespace Classes::App {
namespace {

// An empty weapon name would leave a blank label, so it gets a visible one.
std::string WeaponLabel(const std::string& weapon) { return weapon.empty() ? "(none)" : weapon; }

// Levels are numbered from 0 inside and from 1 in the report; a negative number is shown as "?".
// Level 0 with the label "Intro" becomes "1 Intro".
std::string LevelLabel(int level, const AnalyticsSummary::LevelFigures& figures) {
    std::string label = level < 0 ? std::string("?") : std::to_string(level + 1);
    if (!figures.label.empty()) label += " " + figures.label;
    return label;
}

// Each loop adds one category together with one value for every series, which keeps the lengths
// equal as StatsChart::BarBox requires. Texts are passed on raw, because Svg escapes them itself
// and the picture form needs them unescaped.
std::vector<StatsChart> Charts(const AnalyticsSummary& summary) {
    std::vector<StatsChart> charts;

    StatsChart levels{"Levels started, finished and failed", "", {}, {{"started", "#4e79a7", {}},
                                                                    {"finished", "#59a14f", {}},
                                                                    {"failed", "#e15759", {}}}};
    // Filled in the same loop as the level counts but added last, so the frame rates close the
    // report.
    StatsChart fps{"Average frame rate per level", " fps", {}, {{"frames per second", "#76b7b2", {}}}};
    for (auto& [level, figures] : summary.levels) {
        levels.categories.push_back(LevelLabel(level, figures));
        levels.series[0].values.push_back(figures.started);
        levels.series[1].values.push_back(figures.finished);
        levels.series[2].values.push_back(figures.failed);
        fps.categories.push_back(LevelLabel(level, figures));
        fps.series[0].values.push_back(figures.AverageFps());
    }
    charts.push_back(levels);

    StatsChart reasons{"Failed levels by reason", "", {}, {{"failed", "#e15759", {}}}};
    for (auto& [reason, count] : summary.failedByReason) {
        reasons.categories.push_back(reason);
        reasons.series[0].values.push_back(count);
    }
    charts.push_back(reasons);

    StatsChart weapons{"Accuracy and headshot share per weapon", "%", {}, {{"accuracy (hits per shot)", "#f28e2b", {}},
                                                                          {"headshot kills", "#b07aa1", {}}}};
    for (auto& [weapon, figures] : summary.weapons) {
        weapons.categories.push_back(WeaponLabel(weapon));
        // Scaled by 100 to go with the chart's "%" unit: a ratio of 0.25 is labelled "25%".
        weapons.series[0].values.push_back(100 * figures.Accuracy());
        weapons.series[1].values.push_back(100 * figures.HeadshotShare());
    }
    charts.push_back(weapons);
    charts.push_back(fps);
    return charts;
}

// For the names placed in the tables of StatsHtml. It covers double quotes too, unlike the
// escaping in the charts.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// Plain text for a console, so names are printed without escaping. Reasons, weapons and levels get
// one line each and vanish when there are none, while the two lines of totals are printed even for
// an empty summary.
void PrintStats(const AnalyticsSummary& summary, std::ostream& out) {
    out << fmt::format("{} records in {} files from {} sessions; {} damaged lines skipped\n", summary.records,
                       summary.files.size(), summary.sessions, summary.damagedLines);
    out << fmt::format("levels: {} started, {} finished, {} failed\n", summary.levelsStarted, summary.levelsFinished,
                       summary.LevelsFailed());
    for (auto& [reason, count] : summary.failedByReason) out << fmt::format("  failed ({}): {}\n", reason, count);
    for (auto& [weapon, f] : summary.weapons)
        out << fmt::format("weapon {}: {} shots, accuracy {:.1f}%, {} kills, {:.1f}% by headshots\n",
                           WeaponLabel(weapon), f.shots, 100 * f.Accuracy(), f.kills, 100 * f.HeadshotShare());
    for (auto& [level, f] : summary.levels)
        out << fmt::format("level {}: {} started, {} finished, {} failed, {:.1f} fps\n", LevelLabel(level, f),
                           f.started, f.finished, f.failed, f.AverageFps());
}

// Builds the whole page as one string with its styles and SVG charts inside, so the result is a
// single file that needs no others beside it. Reason and weapon names pass through Escape; the
// other cells hold numbers. A table without entries still keeps its header row.
std::string StatsHtml(const AnalyticsSummary& summary) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Railshot analytics</title>\n"
        "<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin:1em 0}"
        "td,th{border:1px solid #ccc;padding:4px 10px;text-align:right}th{background:#f4f4f4}"
        "td:first-child,th:first-child{text-align:left}svg{display:block;margin:1em 0}</style></head><body>\n"
        "<h1>Railshot analytics</h1>\n";
    fmt::format_to(std::back_inserter(html),
                   "<p>{} records from {} sessions in {} files. <strong>{} damaged lines skipped.</strong></p>\n",
                   summary.records, summary.sessions, summary.files.size(), summary.damagedLines);
    fmt::format_to(std::back_inserter(html),
                   "<table><tr><th>levels</th><th>started</th><th>finished</th><th>failed</th></tr>"
                   "<tr><td>all</td><td>{}</td><td>{}</td><td>{}</td></tr></table>\n",
                   summary.levelsStarted, summary.levelsFinished, summary.LevelsFailed());
    html += "<table><tr><th>failed because</th><th>levels</th></tr>";
    for (auto& [reason, count] : summary.failedByReason)
        fmt::format_to(std::back_inserter(html), "<tr><td>{}</td><td>{}</td></tr>", Escape(reason), count);
    html += "</table>\n<table><tr><th>weapon</th><th>levels</th><th>shots</th><th>hits</th><th>accuracy</th>"
            "<th>kills</th><th>by headshots</th></tr>";
    for (auto& [weapon, f] : summary.weapons)
        fmt::format_to(std::back_inserter(html),
                       "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}%</td><td>{}</td><td>{:.1f}%</td></tr>",
                       Escape(WeaponLabel(weapon)), f.levels, f.shots, f.hits, 100 * f.Accuracy(), f.kills,
                       100 * f.HeadshotShare());
    html += "</table>\n";
    for (const StatsChart& chart : Charts(summary)) html += chart.Svg() + "\n";
    html += "</body></html>\n";
    return html;
}

bool WriteStatsPng(const AnalyticsSummary& summary, const std::filesystem::path& file, std::string& error) {
    return StatsChart::SavePng(Charts(summary), file, error);
}

// The text summary goes to `out` in every case, before the output name is looked at. Returns 0 on
// success, 1 when the report cannot be written and 2 for an extension that is not supported.
int RunStats(const std::filesystem::path& dataDir, const std::string& outputFile, std::ostream& out) {
    const std::filesystem::path folder = dataDir / "analytics";
    AnalyticsSummary summary = SummariseAnalytics(folder);
    // Finding no files is reported but is not an error: the summary is still printed and a
    // requested report still made.
    if (summary.files.empty()) out << "no analytics files in " << folder.string() << "\n";
    PrintStats(summary, out);
    // Without an output name the printed text is the whole result.
    if (outputFile.empty()) return 0;
    std::string error;
    const std::string extension = std::filesystem::path(outputFile).extension().string();
    // Checked before the output is opened, so a wrong name creates no file. The comparison is
    // exact: ".PNG" in capitals is refused.
    if (extension != ".png" && extension != ".html" && extension != ".htm") {
        out << outputFile << ": the report is written as .html or .png\n";
        return 2;
    }
    if (extension == ".png") {
        if (!WriteStatsPng(summary, outputFile, error)) {
            out << outputFile << ": " << error << "\n";
            return 1;
        }
    } else {
        std::ofstream html(outputFile);
        html << StatsHtml(summary);
        if (!html.good()) {
            out << outputFile << ": the report cannot be written\n";
            return 1;
        }
    }
    out << "report written to " << outputFile << "\n";
    return 0;
}

}  // namespace Classes::App
