// Writes the C++ source that embeds the report pages' scripts and style: uPlot with its licence,
// the forms that both pages write in, then the page's own script (one for the page of one
// measuring point, one for the page of several); uPlot's style, then the page's own. Each comes
// with the hash that names it in the page's content security policy.
//
//   node embed.mjs UPLOT_DIR FORMS_JS PAGE_JS DISTRICT_JS PAGE_CSS OUT_CPP

import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [uplotDir, formsJs, pageJs, districtJs, pageCss, out] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");

const licence = read(join(uplotDir, "LICENSE")).trim().replaceAll("*/", "* /");
const library = `/*! uPlot, ${licence} */\n${read(join(uplotDir, "dist/uPlot.iife.min.js")).trim()}\n` +
                read(formsJs);
const script = library + read(pageJs);
const districtScript = library + read(districtJs);
const style = `${read(join(uplotDir, "dist/uPlot.min.css")).trim()}\n${read(pageCss)}`;

const delimiter = "strivan";
for (const [name, text] of [["script", script], ["district script", districtScript], ["style", style]]) {
    if (text.includes(`)${delimiter}"`)) throw new Error(`the ${name} holds the C++ delimiter`);
    if (/<\/(script|style)/i.test(text)) throw new Error(`the ${name} would end its element`);
}

const hash = (text) => "sha256-" + createHash("sha256").update(text, "utf8").digest("base64");
const literal = (text) => `R"${delimiter}(${text})${delimiter}"`;

writeFileSync(out, `// Made by the build from report/page; edit the sources there.
#include "page_assets.h"

namespace strivan {

const std::string_view PageScript = ${literal(script)};
const std::string_view DistrictScript = ${literal(districtScript)};
const std::string_view PageStyle = ${literal(style)};
const std::string_view PageScriptHash = "${hash(script)}";
const std::string_view DistrictScriptHash = "${hash(districtScript)}";
const std::string_view PageStyleHash = "${hash(style)}";

}  // namespace strivan
`);
