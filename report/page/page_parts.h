#pragma once
// The parts that the page of one measuring point and the page of several share: the page's words
// and forms, its head and heading terms, the tables of rows, the totals and the data-quality list.

#include <array>
#include <string>
#include <vector>

#include "figure_text.h"
#include "findings.h"
#include "output_format.h"
#include "report.h"
#include "words.h"

namespace strivan::page {

const char* Title(const Words& words);

constexpr std::size_t RowColumns = 9;

// The texts of a table row: the bucket, samples, volume, the corrected volume, what of the
// volume is held across gaps, the volume over real time, coverage, longest gap. The held and
// real volumes are left empty where the corrections lie beyond the range of numbers (the
// corrected volume is then the window's).
std::array<std::string, RowColumns> RowTexts(const Report& report, const Bucket& bucket,
                                             const std::string& label, const Forms& forms,
                                             const Words& words);

// The head of a table of rows: its columns' names.
std::string TableHead(const Words& words);

// The page's head: its language, its content security policy (which lets `scriptHash` run) and
// its style; then the body's start.
std::string PageHead(const std::string& subject, const Words& words, std::string_view scriptHash);

// A term of the heading and its value, already markup.
std::string Definition(const char* term, const char* name, const std::string& value);

// The zone of the report and what the logger's clock did at its changes in the period, escaped.
std::string ZoneText(const ZoneInUse& zone, const Report& report, const Words& words);

// A table of the report's rows of `size` and their total.
std::string BucketTable(const Report& report, BucketSize size, const Forms& forms,
                        const Words& words);

// The figures of the period: the window's, what of it is held across gaps, the real and the
// corrected volume, and the coverage, in a section with `attributes` besides its class.
std::string TotalSection(const Report& report, const Forms& forms, const Words& words,
                         const std::string& attributes);

// The data-quality list of `findings` of the report, in a section with `attributes` besides its
// class.
std::string QualitySection(const Report& report, const std::vector<Finding>& findings,
                           const Forms& forms, const Words& words, const std::string& attributes);

// The user's short date as a JSON array of its fields and literal texts.
std::string DateTokensJson(const PageFormat& format);

}  // namespace strivan::page
