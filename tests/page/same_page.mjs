// Whether two report pages are the same page: same_page.mjs A.html B.html
// The pages may come from different systems, whose regional settings write dates and times
// differently (Wine's Danish "1.3.2025 00.00" beside glibc's "01-03-2025 00:00"): each page's
// dates and times are read back by its own date fields and time separator and written as
// "yyyy-mm-dd hh:mm", and the time the page was made, the data folder's whole path (a drive
// letter and backslashes on Windows) and the zone's name (Windows' own names) are left out. All
// else must match byte for byte. Exit 0 when the pages match, else 1 with the first difference.

import { readFileSync } from "node:fs";

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

function normalized(path) {
  const page = readFileSync(path, "utf8");
  const format = JSON.parse(page.match(/"format":(\{[^}]*\})/)[1]);
  const fields = [];
  const date = format.date.map((token) => {
    if (!/^(d|dd|M|MM|yy|yyyy)$/.test(token)) return escape(token);
    fields.push(token[0]);
    return token.length === 4 ? "(\\d{4})" : token.length === 2 ? "(\\d{2})" : "(\\d{1,2})";
  }).join("");
  const time = `(\\d{2})${escape(format.time)}(\\d{2})`;
  const stamp = new RegExp(`${date}(?: ${time})?`, "g");
  return page
    .replace(/<dd class="made"><time>[^<]*<\/time>/, "")
    .replace(/<dd class="folder">[^<]*<\/dd>/, "")
    .replace(/(<dd class="zone">)[^(<]*/, "$1")
    .replace(/"format":\{[^}]*\}/, "")
    .replace(stamp, (...match) => {
      const parts = {};
      fields.forEach((field, i) => (parts[field] = match[i + 1]));
      const iso = `${parts.y.padStart(4, "20")}-${parts.M.padStart(2, "0")}-${parts.d.padStart(2, "0")}`;
      return match[4] === undefined ? iso : `${iso} ${match[4]}:${match[5]}`;
    });
}

const [a, b] = process.argv.slice(2).map(normalized);
if (a === b) process.exit(0);
let at = 0;
while (a[at] === b[at]) at++;
console.error(`the pages differ at byte ${at}:\n  ${a.slice(at - 60, at + 60)}\n  ${b.slice(at - 60, at + 60)}`);
process.exit(1);
