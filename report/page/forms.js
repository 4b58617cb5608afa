// The forms that both report pages write in: dates, times and numbers in the form the report
// gives (the user's date fields, time and decimal separators).
// eslint-disable-next-line no-unused-vars
function strivanForms(format) {
  "use strict";
  const pad = (n, width) => String(n).padStart(width, "0");
  // Times are the logger's wall clock in milliseconds since 1970, read as UTC.
  function dateText(ms) {
    const d = new Date(ms);
    const fields = { d: d.getUTCDate(), dd: pad(d.getUTCDate(), 2), M: d.getUTCMonth() + 1,
                     MM: pad(d.getUTCMonth() + 1, 2), yy: pad(d.getUTCFullYear() % 100, 2),
                     yyyy: pad(d.getUTCFullYear(), 4) };
    return format.date.map((token) => (token in fields ? fields[token] : token)).join("");
  }
  function timeText(ms) {
    const d = new Date(ms);
    return pad(d.getUTCHours(), 2) + format.time + pad(d.getUTCMinutes(), 2);
  }
  const numberText = (value, decimals) =>
    value.toFixed(decimals).replace("-", "\u2212").replace(".", format.decimal);
  // A chart's axis values with as many decimals as their step needs (0.25 apart: two).
  function axisValues(u, splits, axis, space, step) {
    let decimals = 0;
    while (decimals < 6 && Math.abs(step * 10 ** decimals - Math.round(step * 10 ** decimals)) > 1e-6) decimals++;
    return splits.map((v) => numberText(v, decimals));
  }
  return { dateText, timeText, numberText, axisValues };
}
