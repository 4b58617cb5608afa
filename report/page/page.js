// The report page's own script: it switches the tables and draws the chart. Every figure and date
// in the tables comes written from the report; this script only places those texts, and writes
// only the chart's axis labels and the cursor's time and flow itself, in the form the report
// gives (the user's date fields, time and decimal separators).
(function () {
  "use strict";

  const data = JSON.parse(document.getElementById("strivan-data").textContent);
  const texts = data.texts;

  const { dateText, timeText, numberText, axisValues: valueLabels } = strivanForms(data.format);

  // ---- Samples ----------------------------------------------------------------------------
  const DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const digitValue = new Int8Array(128).fill(-1);
  for (let i = 0; i < DIGITS.length; i++) digitValue[DIGITS.charCodeAt(i)] = i;

  // Whole numbers written five bits to a character, zigzagged, as sums: `order` 1 gives the sums
  // of the numbers (values written as their differences), 2 the sums of those sums (times
  // written as the differences of their steps); each sum is divided by `divisor`. One pass, one
  // array: the year's samples are decoded while the page opens.
  function decode(text, order, divisor) {
    const out = new Float64Array(text.length);
    let n = 0, value = 0, scale = 1, sum = 0, sumOfSums = 0;
    for (let i = 0; i < text.length; i++) {
      const digit = digitValue[text.charCodeAt(i)];
      if (digit >= 32) {
        value += (digit - 32) * scale;
        scale *= 32;
        continue;
      }
      value += digit * scale;
      sum += value % 2 === 1 ? -(value + 1) / 2 : value / 2;
      sumOfSums += sum;
      out[n++] = (order === 1 ? sum : sumOfSums) / divisor;
      value = 0;
      scale = 1;
    }
    return out.subarray(0, n);
  }
  function flows() {
    const flow = data.flow;
    if (flow.doubles === undefined) return decode(flow.wholes, 1, Math.pow(10, flow.decimals));
    const bytes = Uint8Array.from(atob(flow.doubles), (c) => c.charCodeAt(0));
    return new Float64Array(bytes.buffer);
  }
  // A flow as the logger wrote it: with its decimals, or every digit that the value needs.
  const flowText = (v) =>
    data.flow.decimals !== undefined ? numberText(v, data.flow.decimals)
                                     : String(v).replace("-", "\u2212").replace(".", data.format.decimal);
  for (const level of Object.values(data.levels)) {
    level.start = decode(level.start, 2, 1);
    level.end = decode(level.end, 2, 1);
  }

  // ---- Tables -----------------------------------------------------------------------------
  const views = document.querySelectorAll(".views button");
  function showView(name) {
    for (const button of views) button.setAttribute("aria-pressed", String(button.dataset.view === name));
    for (const view of document.querySelectorAll(".view")) view.hidden = view.id !== "view-" + name;
  }
  for (const button of views) button.addEventListener("click", () => showView(button.dataset.view));

  function row(cells, cellTag) {
    const tr = document.createElement("tr");
    cells.forEach((text, i) => {
      const cell = document.createElement(i === 0 ? "th" : cellTag);
      if (i === 0) cell.scope = "row";
      cell.textContent = text;
      tr.appendChild(cell);
    });
    return tr;
  }
  const daySelect = document.getElementById("hour-day");
  function showHours(dayIndex) {
    const day = data.levels.day, hour = data.levels.hour;
    const rows = [];
    for (let i = 0; i < hour.start.length; i++) {
      if (hour.start[i] >= day.start[dayIndex] && hour.start[i] < day.end[dayIndex]) {
        rows.push(row(hour.rows[i], "td"));
      }
    }
    document.getElementById("hour-rows").replaceChildren(...rows);
    document.getElementById("hour-total").replaceChildren(row(day.rows[dayIndex], "td"));
  }
  if (daySelect) {
    daySelect.addEventListener("change", () => showHours(Number(daySelect.value)));
    showHours(0);
    for (const tr of document.querySelectorAll("tr[data-day]")) {
      tr.addEventListener("click", () => {
        daySelect.value = tr.dataset.day;
        showHours(Number(tr.dataset.day));
        showView("hour");
      });
    }
  }

  // ---- Chart ------------------------------------------------------------------------------
  const plot = document.getElementById("plot");
  const readout = document.getElementById("readout");
  const x = decode(data.time, 2, 1000);
  const y = flows();
  const DAY = 86400;

  // The buckets the bars show: months over a long range, days over a few weeks, else hours.
  function levelFor(span) {
    if (span > 62 * DAY) return data.levels.month;
    if (span > 3 * DAY || !data.levels.hour) return data.levels.day;
    return data.levels.hour;
  }
  // The bars of the buckets that the range [min, max] (seconds) shows.
  let bars = { level: data.levels.month, shown: [] };
  function showBars(min, max) {
    const level = levelFor(max - min), shown = [];
    for (let i = 0; i < level.start.length; i++) {
      if (level.end[i] > min * 1000 && level.start[i] < max * 1000) shown.push(i);
    }
    bars = { level, shown };
  }
  // The whole period (the chart's start and its double-click) is the report's period, not only
  // the span of its samples; a zoom keeps the range the user chose.
  function xRange(u, min, max) {
    if (min == null || (min === x[0] && max === x[x.length - 1])) {
      min = data.from / 1000;
      max = data.to / 1000;
    }
    showBars(min, max);
    return [min, max];
  }
  function m3Range() {
    let most = 0;
    for (const i of bars.shown) most = Math.max(most, bars.level.m3[i]);
    return [0, most > 0 ? most * 1.08 : 1];
  }

  function xLabels(u, splits, axis, space, step) {
    return splits.map((s, i) => {
      const ms = s * 1000;
      if (step >= DAY) return dateText(ms);
      const midnight = ms % (DAY * 1000) === 0;
      return i === 0 || midnight ? timeText(ms) + "\n" + dateText(ms) : timeText(ms);
    });
  }

  function drawUnder(u) {
    const { ctx, bbox } = u;
    const left = (ms) => u.valToPos(ms / 1000, "x", true);
    ctx.save();
    ctx.beginPath();
    ctx.rect(bbox.left, bbox.top, bbox.width, bbox.height);
    ctx.clip();
    ctx.fillStyle = "rgba(31, 95, 168, 0.16)";
    for (const i of bars.shown) {
      const x0 = left(bars.level.start[i]), x1 = left(bars.level.end[i]);
      const top = u.valToPos(bars.level.m3[i], "m3", true);
      ctx.fillRect(x0 + 0.5, top, Math.max(1, x1 - x0 - 1), bbox.top + bbox.height - top);
    }
    // A gap shaded, with the flow that is held across it (the sample's before it) dashed; a
    // stretch before the first sample or after the last holds nothing.
    ctx.fillStyle = "rgba(120, 120, 120, 0.28)";
    ctx.strokeStyle = "#1f5fa8";
    ctx.lineWidth = devicePixelRatio;
    ctx.setLineDash([4 * devicePixelRatio, 3 * devicePixelRatio]);
    for (const [start, end, holds] of data.gaps) {
      const x0 = left(start), x1 = left(end);
      if (x1 < bbox.left || x0 > bbox.left + bbox.width) continue;
      ctx.fillRect(x0, bbox.top, Math.max(1, x1 - x0), bbox.height);
      if (!holds) continue;
      const held = u.valToPos(y[sampleAt(start / 1000)], "y", true);
      ctx.beginPath();
      ctx.moveTo(x0, held);
      ctx.lineTo(x1, held);
      ctx.stroke();
    }
    ctx.restore();
  }
  function drawOver(u) {
    const { ctx, bbox } = u;
    ctx.save();
    ctx.strokeStyle = "#c0392b";
    ctx.fillStyle = "#c0392b";
    ctx.lineWidth = 1.5 * devicePixelRatio;
    ctx.setLineDash([6 * devicePixelRatio, 4 * devicePixelRatio]);
    ctx.font = 12 * devicePixelRatio + "px sans-serif";
    for (const [time, kind] of data.jumps) {
      const at = Math.round(u.valToPos(time / 1000, "x", true));
      if (at < bbox.left || at > bbox.left + bbox.width) continue;
      ctx.beginPath();
      ctx.moveTo(at, bbox.top);
      ctx.lineTo(at, bbox.top + bbox.height);
      ctx.stroke();
      ctx.fillText(texts[kind], at + 4 * devicePixelRatio, bbox.top + 14 * devicePixelRatio);
    }
    ctx.restore();
  }
  // The first drawing is noted with its time since the page was asked for, in milliseconds.
  function drawn() {
    if (!plot.dataset.drawn) plot.dataset.drawn = String(Math.round(performance.now()));
  }
  function onScale(u, key) {
    if (key !== "x") return;
    plot.dataset.xMin = String(Math.round(u.scales.x.min * 1000));
    plot.dataset.xMax = String(Math.round(u.scales.x.max * 1000));
  }
  // The read-out: the nearest sample's time and flow, and the bar under the cursor.
  function onCursor(u) {
    const i = u.cursor.idx, left = u.cursor.left;
    if (i == null || left == null || left < 0) {
      readout.textContent = "";
      return;
    }
    const ms = x[i] * 1000, at = u.posToVal(left, "x") * 1000;
    const parts = [dateText(ms) + " " + timeText(ms), texts.flow + " " + flowText(y[i]) + " l/s"];
    for (const b of bars.shown) {
      if (bars.level.start[b] <= at && at < bars.level.end[b]) {
        const cells = bars.level.rows[b];
        parts.push(cells[0] + ": " + cells[2] + " m³");
      }
    }
    readout.textContent = parts.join("  \u2022  ");
  }

  // The index of the last sample at or before `seconds`.
  function sampleAt(seconds) {
    let low = 0, high = x.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (x[middle] <= seconds) low = middle;
      else high = middle - 1;
    }
    return low;
  }
  // The flow's line leaves the gaps out: what is held across them is drawn under the line.
  const gapPixels = (u) =>
    data.gaps.map(([start, end]) => [Math.round(u.valToPos(start / 1000, "x", true)) + 1,
                                     Math.round(u.valToPos(end / 1000, "x", true)) - 1]);

  // Lines of many more points are drawn as uPlot thins them; closer in, as steps:
  // the flow holds from one sample to the next.
  const linear = uPlot.paths.linear(), stepped = uPlot.paths.stepped({ align: 1 });
  const flowPaths = (u, seriesIndex, first, last) =>
    (last - first > 2 * u.bbox.width ? linear : stepped)(u, seriesIndex, first, last);

  const size = () => ({ width: Math.max(320, plot.clientWidth), height: 420 });
  const chart = new uPlot({
    ...size(),
    tzDate: (ts) => uPlot.tzDate(new Date(ts * 1000), "Etc/UTC"),
    scales: {
      x: { time: true, range: xRange },
      m3: { range: m3Range },
    },
    series: [
      { label: texts.time, value: (u, v) => (v == null ? "" : dateText(v * 1000) + " " + timeText(v * 1000)) },
      { label: texts.flowAxis, stroke: "#1f5fa8", width: 1.25, paths: flowPaths, gaps: gapPixels, points: { show: false },
        value: (u, v) => (v == null ? "" : flowText(v)) },
    ],
    axes: [
      { values: xLabels, space: 100 },
      { label: texts.flowAxis, values: valueLabels, size: 60 },
      { scale: "m3", side: 1, label: texts.volume, values: valueLabels, size: 70, grid: { show: false } },
    ],
    cursor: { drag: { x: true, y: false }, points: { show: false } },
    legend: { show: false },
    hooks: { drawClear: [drawUnder], draw: [drawOver, drawn], setScale: [onScale], setCursor: [onCursor] },
  }, [x, y], plot);
  window.addEventListener("resize", () => chart.setSize(size()));
})();
