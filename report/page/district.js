// The script of the page of several measuring points: it switches the tables and the points, and
// draws the two charts, the volumes of each point with the balance's bars and the night flows.
// Every figure and date in the tables comes written from the report.
(function () {
  "use strict";

  const data = JSON.parse(document.getElementById("strivan-data").textContent);
  const texts = data.texts;
  const { dateText, numberText, axisValues } = strivanForms(data.format);

  // ---- Views ------------------------------------------------------------------------------
  // Each row of buttons switches the views that stand beside it in its section.
  for (const nav of document.querySelectorAll("nav.views")) {
    const buttons = nav.querySelectorAll("button");
    for (const button of buttons) {
      button.addEventListener("click", () => {
        for (const other of buttons) other.setAttribute("aria-pressed", String(other === button));
        for (const view of nav.parentElement.querySelectorAll(":scope > .view")) {
          view.hidden = view.dataset.view !== button.dataset.view;
        }
      });
    }
  }

  // ---- Charts -----------------------------------------------------------------------------
  const COLOURS = ["#1f5fa8", "#c0392b", "#2e8540", "#8e44ad", "#d35400", "#16a085", "#7f8c8d",
                   "#b7950b"];
  const BALANCE_FILL = "rgba(31, 39, 51, 0.22)", BALANCE_LINE = "#1d2733";
  const DAY = 86400;
  const lines = data.points;

  // Months over a long period, else days; the volumes' chart has the balance's bars at them.
  const level = (data.to - data.from) / 1000 > 62 * DAY ? "month" : "day";
  const timeLabel = (u, v) => (v == null ? "" : dateText(v * 1000));
  const seconds = (times) => times.map((ms) => ms / 1000);
  const axisDates = (u, splits) => splits.map((s) => dateText(s * 1000));

  // Each value dotted where there are few enough to tell apart.
  function lineSeries(line, index, unit, decimals, dots) {
    return { label: line.name, stroke: COLOURS[index % COLOURS.length], width: 2,
             points: { show: dots, size: 5 }, spanGaps: false,
             value: (u, v) => (v == null ? "–" : numberText(v, decimals) + " " + unit) };
  }
  const size = (plot) => ({ width: Math.max(320, plot.clientWidth), height: 340 });

  function drawChart(id, times, values, unit, decimals, axisLabel) {
    const plot = document.getElementById(id);
    const series = [{ label: texts.time, value: timeLabel }];
    const dots = times.length <= 62;
    lines.forEach((line, i) => series.push(lineSeries(line, i, unit, decimals, dots)));
    const columns = [seconds(times), ...lines.map(values)];
    // The balance: bars of volume, a dashed line of night flow.
    if (data.balance) {
      const bars = unit === "m³";
      series.push({ label: data.balance.name, stroke: BALANCE_LINE, width: bars ? 1 : 2,
                    fill: bars ? BALANCE_FILL : undefined, fillTo: 0, dash: bars ? undefined : [6, 4],
                    paths: bars ? uPlot.paths.bars({ size: [0.6, 60] }) : undefined,
                    points: { show: dots && !bars, size: 5 }, spanGaps: false,
                    value: (u, v) => (v == null ? "–" : numberText(v, decimals) + " " + unit) });
      columns.push(values(data.balance));
    }
    const chart = new uPlot({
      ...size(plot),
      tzDate: (ts) => uPlot.tzDate(new Date(ts * 1000), "Etc/UTC"),
      padding: [null, 48, null, null],  // room for the last date under the axis
      scales: { x: { time: true, range: () => [data.from / 1000, data.to / 1000] } },
      series,
      axes: [{ values: axisDates, space: 90 }, { label: axisLabel, values: axisValues, size: 70 }],
      cursor: { drag: { x: false, y: false } },
      hooks: { draw: [() => { if (!plot.dataset.drawn) plot.dataset.drawn = "1"; }] },
    }, columns, plot);
    window.addEventListener("resize", () => chart.setSize(size(plot)));
    return chart;
  }

  drawChart("volume-plot", data[level], (line) => line[level], "m³", 1, texts.volume);
  drawChart("night-plot", data.day, (line) => line.night, "l/s", 3, texts.night);
})();
