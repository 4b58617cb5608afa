// The report's page in Debian's Chromium, headless:
//   node page_test.mjs DIR
// DIR holds the pages and the CSV files that report_page.sh made. Every page must load without
// a console message of error level, a script error, a dialog or any request but its own file;
// the chart must draw and zoom by mouse; the tables must hold the CSV's numbers; text from the
// data must stay text; axe-core must find nothing against WCAG 2.1 A and AA in any view. The
// month's page is printed to DIR/march.pdf.

import { chromium } from "playwright-core";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const dir = process.argv[2];
const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
});

// A page opened as the operator opens it, with everything it does outside itself recorded, once
// its chart `plot` is drawn.
async function open(name, plot = "#plot") {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const url = pathToFileURL(join(dir, name)).href;
  const events = [];
  page.on("console", (m) => (m.type() === "error" || m.type() === "warning") && events.push(`console ${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => events.push(`script error: ${e.message}`));
  page.on("dialog", (d) => {
    events.push(`dialog: ${d.message()}`);
    d.dismiss();
  });
  page.on("request", (r) => r.url() !== url && events.push(`request: ${r.url()}`));
  await page.goto(url);
  await page.waitForSelector(`${plot}[data-drawn]`, { timeout: 10000 }).catch(() => {});
  // The page notes when its chart was first drawn, in milliseconds since it was asked for.
  const drawn = await page.getAttribute(plot, "data-drawn");
  return { page, events, drawn, name };
}

function done({ page, events, name }) {
  check(events.length === 0, `${name}: ${events.join("; ")}`);
  return page.close();
}

// axe-core's audit of the page as it shows now, by the rules of WCAG 2.1 A and AA. Its script is
// evaluated through the browser's debugging protocol, which the page's content security policy
// does not govern; the page itself loads nothing.
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const wcag21 = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
async function audit(page, what) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
  const found = await page.evaluate((tags) =>
    window.axe.run(document, { runOnly: { type: "tag", values: tags } }).then((result) => ({
      rules: result.passes.length,
      violations: result.violations.map((v) => `${v.id} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`),
    })), wcag21);
  check(found.rules > 0, `${what}: axe-core ran no rule`);
  check(found.violations.length === 0, `${what}: axe-core finds ${found.violations.join("; ")}`);
}

// The CSV's rows as arrays of fields (the Danish CSV: ";" between fields).
function csv(name) {
  return readFileSync(join(dir, name), "utf8").trim().split("\r\n").slice(1).map((l) => l.split(";"));
}

// The texts of a table's rows: body rows, then the total.
const tableRows = (page, selector) =>
  page.$$eval(`${selector} tbody tr, ${selector} tfoot tr`, (rows) =>
    rows.map((row) => [...row.children].map((cell) => cell.textContent)));

// A volume of the page (one decimal) is the CSV's (to the litre, each row within a litre of its
// own figure) as the page rounds it: within half a decilitre and a litre.
function sameVolume(shown, litres) {
  const number = (text) => Number(text.replace(/\./g, "").replace(",", "."));
  return shown === litres || Math.abs(number(shown) - number(litres)) <= 0.0511;
}

// Samples, volume, corrected, estimated, held and real volume and coverage of each row, as the
// CSV writes them.
function compareRows(rows, expected, what) {
  check(rows.length === expected.length, `${what}: ${rows.length} rows, the CSV has ${expected.length}`);
  for (let i = 0; i < Math.min(rows.length, expected.length); i++) {
    const [, samples, volume, corrected, estimated, held, real, covered] = rows[i];
    const [, , , csvSamples, csvVolume, csvReal, csvCovered, , csvHeld, csvCorrected, , , ,
           csvEstimated] = expected[i];
    const same = samples === csvSamples && sameVolume(volume, csvVolume) &&
                 sameVolume(corrected, csvCorrected) && sameVolume(estimated, csvEstimated) &&
                 sameVolume(held, csvHeld) &&
                 sameVolume(real, csvReal) && covered === (csvCovered === "" ? "-" : `${csvCovered} %`);
    check(same, `${what} row ${i}: page ${rows[i].join(" | ")}, CSV ${expected[i].join(";")}`);
  }
}

async function visibleRange(page) {
  const range = await page.$eval("#plot", (plot) => [Number(plot.dataset.xMin), Number(plot.dataset.xMax)]);
  return (range[1] - range[0]) / 86400000;  // days
}

// ---- The year's page, Danish: the chart draws, zooms to a day and back, reads out values.
{
  const opened = await open("da.html");
  const { page } = opened;
  console.log(`da.html: chart drawn ${opened.drawn} ms after the page was asked for`);
  check(await page.getAttribute("html", "lang") === "da", "da.html: not Danish");
  check((await page.textContent("h1")) === "Strivan-rapport", "da.html: heading");
  const inked = await page.$eval("#plot canvas", (canvas) => {
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 0 && data[i] + data[i + 1] + data[i + 2] < 600) n++;
    return n;
  });
  check(inked > 5000, `da.html: the chart's canvas is nearly blank (${inked} pixels drawn)`);

  const whole = await visibleRange(page);
  check(whole >= 365 && whole <= 366, `da.html: the whole year shows ${whole} days`);
  const box = await page.locator("#plot .u-over").boundingBox();
  const drag = async (from, to) => {
    await page.mouse.move(box.x + box.width * from, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * ((from + to) / 2), box.y + box.height / 2, { steps: 4 });
    await page.mouse.move(box.x + box.width * to, box.y + box.height / 2, { steps: 4 });
    await page.mouse.up();
  };
  await drag(0.4, 0.42);  // about a week
  const week = await visibleRange(page);
  check(week > 3 && week < 12, `da.html: the first drag shows ${week} days`);
  await drag(0.3, 0.3 + 1 / week);  // about a day
  const day = await visibleRange(page);
  check(day > 0.5 && day < 1.5, `da.html: the second drag shows ${day} days`);
  // The read-out names the nearest sample as the logger wrote it, and the hour's volume.
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const readout = await page.textContent("#readout");
  const [, dd, mm, yyyy, time, flow] =
    readout.match(/^(\d\d)-(\d\d)-(\d{4}) (\d\d:\d\d) .*Flow ([\d,]+) l\/s .*m³$/) ?? [];
  const file = join(dir, "data", `Data${yyyy}`, `RYX${yyyy?.slice(2)}${mm}m.dat`);
  const logged = yyyy && readFileSync(file, "latin1").split("\r\n")
    .find((line) => line.includes(` ${dd}-${mm}-${yyyy.slice(2)} ${time} `));
  check(logged && logged.includes(` ${flow.replace(",", ".")} L/s`),
        `da.html: the read-out "${readout}" is not the logged sample "${logged}"`);
  await page.mouse.dblclick(box.x + box.width / 2, box.y + box.height / 2);
  const back = await visibleRange(page);
  check(back === whole, `da.html: a double-click shows ${back} days, not the whole year`);

  // The tables hold the CSV's numbers, and a day's hours those of the CSV by hour.
  compareRows(await tableRows(page, "#view-month"), csv("month.csv"), "months");
  await audit(page, "da.html, the months");
  await page.click("button[data-view=day]");
  check(await page.isVisible("#view-day") && !(await page.isVisible("#view-month")), "the day button shows the days");
  compareRows(await tableRows(page, "#view-day"), csv("day.csv"), "days");
  await audit(page, "da.html, the days");
  await page.click("tr[data-day='1']");
  check(await page.isVisible("#view-hour"), "a click on a day shows its hours");
  await audit(page, "da.html, a day's hours");
  const hours = csv("hour.csv").slice(24, 48);
  const dayTotal = csv("day.csv")[1];
  compareRows(await tableRows(page, "#view-hour"), [...hours, dayTotal], "the second day's hours");
  await done(opened);
}

// ---- English under other settings; a month that prints on A4.
{
  const opened = await open("en.html");
  check(await opened.page.getAttribute("html", "lang") === "en", "en.html: not English");
  check((await opened.page.textContent("h1")) === "Strivan report", "en.html: heading");
  check(/The operator's figure for the period: \d+\.\d m³/.test(await opened.page.textContent("#total")),
        "en.html: the total is not in the English form");
  await audit(opened.page, "en.html");
  await done(opened);
}
{
  const opened = await open("march.html");
  check(await opened.page.isVisible("#view-day"), "march.html: a month's page does not show its days first");
  await audit(opened.page, "march.html");
  await opened.page.pdf({ path: join(dir, "march.pdf"), format: "A4", printBackground: true });
  await done(opened);
}

// ---- Text from the data and the file system stays text.
{
  const opened = await open("hostile.html");
  const { page } = opened;
  check(await page.$$eval("script", (s) => s.length) === 2, "hostile.html: a script element from the data");
  check(await page.$$eval("img", (s) => s.length) === 0, "hostile.html: an element from the data");
  check((await page.textContent("header .folder")).includes("<script>alert(1)</script>"),
        "hostile.html: the folder's name is not shown as it is");
  const quality = await page.textContent("#quality");
  for (const text of ["<script>alert('line')</script>", "</table><img src=x onerror=alert(2)>", "æøå"])
    check(quality.includes(text), `hostile.html: the skipped line ${text} is not shown as it is`);
  // A flow with more decimals than the chart's compact form keeps is read out whole.
  const box = await page.locator("#plot .u-over").boundingBox();
  await page.mouse.move(box.x + box.width - 2, box.y + box.height / 2);
  const readout = await page.textContent("#readout");
  check(readout.includes("Flow 1,5e\u22127 l/s"), `hostile.html: the read-out says "${readout}"`);
  await audit(page, "hostile.html");
  await done(opened);
}

// ---- Three points side by side: the tables hold the CSV's figures, every name stays text, each
// line of the chart can be hidden, and each point's tables and data quality are shown in turn.
{
  const opened = await open("district.html", "#volume-plot");
  const { page } = opened;
  check(opened.drawn !== null, "district.html: the volumes' chart is not drawn");
  await page.waitForSelector("#night-plot[data-drawn]", { timeout: 10000 }).catch(() => {});
  check(await page.getAttribute("#night-plot", "data-drawn") !== null,
        "district.html: the night flows' chart is not drawn");
  const marked = "Nord<img src=y onerror=alert(3)>";
  const names = ["Indløb", marked, "Søndre", `Indløb - ${marked} - Søndre`];
  check(await page.$$eval("img", (s) => s.length) === 0, "district.html: an element from a folder's name");
  check((await page.textContent("header .points")) === names.slice(0, 3).join(", "),
        "district.html: the points' names are not shown as they are");

  // The summary by month, then by day with the night flows, against the CSV in long form.
  const byPoint = (rows) => names.map((name) => rows.filter((row) => row[10] === name));
  const months = byPoint(csv("district-month.csv")), days = byPoint(csv("district-day.csv"));
  const compareSummary = (rows, expected, what) => {
    check(rows.length === expected[0].length, `${what}: ${rows.length} rows, the CSV has ${expected[0].length}`);
    for (let i = 0; i < Math.min(rows.length, expected[0].length); i++) {
      for (let p = 0; p < names.length; p++) {
        const [, , , , volume, , , , , , , night, from] = expected[p][i];
        check(sameVolume(rows[i][1 + p], volume), `${what} row ${i}, ${names[p]}: page ${rows[i][1 + p]}, CSV ${volume}`);
        if (what !== "days" || i === rows.length - 1) continue;  // the total has no night
        const cell = rows[i][names.length + 2 + p];
        const same = night === "" ? cell.startsWith("ingen") : cell === `${night} ${from.slice(11)}`;
        check(same, `${what} row ${i}, ${names[p]}'s night: page ${cell}, CSV ${night} ${from}`);
      }
    }
  };
  compareSummary(await tableRows(page, "#summary .view[data-view=month]"), months, "months");
  await audit(page, "district.html, the months");
  await page.click("#summary button[data-view=day]");
  check(await page.isVisible("#summary .view[data-view=day]") &&
        !(await page.isVisible("#summary .view[data-view=month]")), "district.html: the day button shows the days");
  compareSummary(await tableRows(page, "#summary .view[data-view=day]"), days, "days");
  await audit(page, "district.html, the days");

  // A click on a name under the volumes' chart hides its line: the inflow's colour leaves it.
  const inflowPixels = () => page.$eval("#volume-plot canvas", (canvas) => {
    // Read from a copy: reading the chart's own canvas twice makes Chromium warn.
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 31 && data[i + 1] === 95 && data[i + 2] === 168) n++;
    return n;
  });
  const shown = await inflowPixels();
  await page.click("#volume-chart .u-legend .u-series:nth-child(2)");
  const hidden = await inflowPixels();
  check(shown > 500 && hidden < shown / 20, `district.html: the inflow's line has ${shown} pixels, hidden ${hidden}`);

  // Each point's figures, tables and data quality, one point at a time.
  for (let p = 0; p < 3; p++) {
    await page.click(`#points > nav button[data-view=point-${p}]`);
    for (let q = 0; q < 3; q++) {
      check(await page.isVisible(`#points > .view[data-view=point-${q}]`) === (p === q),
            `district.html: with point ${p} chosen, point ${q} is ${p === q ? "hidden" : "shown"}`);
    }
    const view = `#points > .view[data-view=point-${p}]`;
    check((await page.textContent(`${view} h3`)) === names[p], `district.html: point ${p} is not named`);
    check((await page.textContent(`${view} .total`)).includes("Operatørens tal for perioden"),
          `district.html: point ${p} has no total`);
    check(await page.isVisible(`${view} .quality`), `district.html: point ${p} has no data quality`);
  }
  await audit(page, "district.html, the third point");
  await done(opened);
}

await browser.close();
for (const failure of failures) console.error(`FAIL: ${failure}`);
process.exit(failures.length ? 1 : 0);
