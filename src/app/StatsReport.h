#pragma once
// The analytics summary for authors: a few lines of text, a self-contained HTML page with
// inline SVG charts, or a PNG of the same charts.
#include <filesystem>
#include <ostream>
#include <string>

#include "app/AnalyticsSummary.h"

namespace Classes::App {

void PrintStats(const AnalyticsSummary& summary, std::ostream& out);
std::string StatsHtml(const AnalyticsSummary& summary);
/// False with `error` set when the picture cannot be written.
bool WriteStatsPng(const AnalyticsSummary& summary, const std::filesystem::path& file, std::string& error);

/// `railshot stats`: prints the summary of `dataDir`'s analytics and, with `outputFile`
/// (.html or .png), writes the report there. Exit code 0; 1 when the report cannot be written,
/// 2 for another kind of file.
int RunStats(const std::filesystem::path& dataDir, const std::string& outputFile, std::ostream& out);

}  // namespace Classes::App
