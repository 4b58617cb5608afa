#include "calc_volume.h"

#include "line_samples.h"
#include "sample_line.h"
#include "volume.h"
#include "volume_text.h"

namespace strivan {

std::string VolumeText(Extended cubicMetres) {
    constexpr std::size_t Width = 11;
    std::string text = FormatVolume(cubicMetres);
    if (text.size() < Width) text.insert(0, Width - text.size(), ' ');
    return text;
}

void CalcVolume(const LineRange& lines, ResultTexts& results) {
    // Line 0 is read three times, flow first; an empty list fails here for index 0 with nothing
    // written yet.
    const LineSamples samples(lines);
    IntervalWalk walk(samples, 0);
    std::string label = "Strivan fra : ";
    label += SampleTimeText(lines[0]);
    results.SetPeriodText(label);

    const int n = lines.Count();
    for (int i = 1; i < n; ++i) walk.Step();

    label += " til ";
    if (n > 1) label += SampleTimeText(lines[n - 1]);
    label += " = ";
    results.SetPeriodText(label);
    results.SetVolumeText(VolumeText(walk.Sum().CubicMetres()));
}

}  // namespace strivan
