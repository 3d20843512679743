// The page's loader (the first script of index.html) on the site's kordevan.wasm, whichever way the
// network cuts it into chunks: the module it compiles is the one before the embedded files, and the
// records it returns are the trailing section's.
//
//     node loader_test.js SITE/index.html SITE/kordevan.wasm
"use strict";

const assert = require("assert");
const fs = require("fs");

const [page, program] = process.argv.slice(2);
const loader = /<script>\n([\s\S]*?)<\/script>/.exec(fs.readFileSync(page, "utf8"))[1];
const file = new Uint8Array(fs.readFileSync(program));
const SECTION = "kordevan.trailing-data";

// The trailing section's records, read from the whole module by WebAssembly itself.
function expectedRecords() {
  const [payload] = WebAssembly.Module.customSections(new WebAssembly.Module(file), SECTION);
  const view = new DataView(payload);
  const records = [];
  for (let at = 0; at < payload.byteLength; ) {
    const length = view.getUint32(at + 4, true);
    records.push({ address: view.getUint32(at, true), bytes: new Uint8Array(payload, at + 8, length) });
    at += 8 + length;
  }
  return records;
}

// What a browser the page supports has and node lacks (the board's canvas, pointer events, media queries,
// and before node 19 performance observers).
const BROWSER = {
  CanvasRenderingContext2D: class CanvasRenderingContext2D {},
  PointerEvent: class PointerEvent {},
  matchMedia: () => ({ matches: true }),
  PerformanceObserver: class PerformanceObserver {},
};
Object.assign(globalThis, BROWSER);

// Runs the loader against a response that arrives in the given chunks (or fails with `status`).
async function load(chunks, status = 200) {
  globalThis.window = globalThis;
  globalThis.fetch = async () => new Response(
    new ReadableStream({ pull(controller) { chunks.length ? controller.enqueue(chunks.shift()) : controller.close(); } }),
    { status, headers: { "Content-Type": "application/octet-stream" } });
  new Function(loader)();
  const { module, trailingData } = window.kordevanProgram;
  return Promise.all([module, trailingData]);
}

function cut(bytes, ...at) {
  const edges = [0, ...at, bytes.length];
  return edges.slice(1).map((end, index) => bytes.slice(edges[index], end));
}

async function main() {
  const expected = expectedRecords();
  assert(expected.length > 0, "the site's module has no embedded files at its end");
  const imports = WebAssembly.Module.imports(new WebAssembly.Module(file));
  const start = Buffer.from(file).lastIndexOf(Buffer.from(SECTION)) - 1 - 1 - 3;  // id, size, name length
  const plans = { "in one piece": [file.slice()], "in 1000-byte pieces": [] };
  for (let at = 0; at < file.length; at += 1000) plans["in 1000-byte pieces"].push(file.slice(at, at + 1000));
  for (let at = 1; at < 64; at++) plans[`cut at ${at}`] = cut(file, at);
  for (let at = start - 40; at < start + 40; at++) plans[`cut at ${at}, by the trailing section`] = cut(file, at);

  for (const [name, chunks] of Object.entries(plans)) {
    const [module, records] = await load(chunks);
    assert.deepStrictEqual(WebAssembly.Module.customSections(module, SECTION), [], name);
    assert.deepStrictEqual(WebAssembly.Module.imports(module), imports, name);
    assert.deepStrictEqual(records.map((record) => [record.address, Buffer.from(record.bytes)]),
                           expected.map((record) => [record.address, Buffer.from(record.bytes)]), name);
  }

  // The module alone (as a build without embedded files would be) is all module, and has no records.
  const [, aloneRecords] = await load(cut(file.slice(0, start + 0), 100));
  assert.deepStrictEqual(aloneRecords, []);

  // Cut short inside the records, or not there at all: both fail, and neither hangs.
  await assert.rejects(load([file.slice(0, file.length - 10)]), /cut short/);
  await assert.rejects(load([], 404), /404/);
  console.log(`the loader: ${Object.keys(plans).length} ways of cutting kordevan.wasm, all the same program`);

  // Each way the program can fail to arrive or to run: the module fails with a sentence for the person
  // (what went wrong, what to do) and the detail in its message.
  const answer = (chunks, status = 200, failAtEnd = false) => async () => new Response(
    new ReadableStream({
      pull(controller) {
        if (chunks.length) controller.enqueue(chunks.shift());
        else if (failAtEnd) controller.error(new TypeError("network error"));
        else controller.close();
      },
    }), { status, headers: { "Content-Type": "application/octet-stream" } });
  const html = new TextEncoder().encode("<!DOCTYPE html><title>Not here</title><p>The page is not here.</p>");
  const realWebAssembly = globalThis.WebAssembly;
  const failures = [
    ["missing", answer([], 404), /missing from the server\. Try again later/],
    ["the server failing", answer([], 500), /server could not send its program file\. Try again later/],
    ["an HTML page in its place", answer([html]), /something else in place of its program file/],
    ["cut short in its code", answer([file.slice(0, 2000)]), /incomplete or damaged\. Reload the page/],
    ["no connection", async () => { throw new TypeError("fetch failed"); },
     /the connection was lost\. Check your connection and reload the page\./],
    ["the connection lost partway", answer([file.slice(0, 2000)], 200, true), /the connection was lost/],
    ["no WebAssembly", answer([file.slice()]), /needs WebAssembly\. Open the page in a recent/,
     () => { delete globalThis.WebAssembly; }],
    ["no WebAssembly exceptions", answer([file.slice()]), /WebAssembly is too old\. Update the browser/,
     () => { globalThis.WebAssembly = Object.create(realWebAssembly, { validate: { value: () => false } }); }],
    ...Object.keys(BROWSER).map((feature) => [`no ${feature}`, answer([file.slice()]),
      /too old for the board\. Update the browser/, () => { delete globalThis[feature]; }]),
  ];
  for (const [name, respond, sentence, browser = () => {}] of failures) {
    globalThis.fetch = respond;
    browser();
    try {
      new Function(loader)();
    } finally {
      globalThis.WebAssembly = realWebAssembly;
      Object.assign(globalThis, BROWSER);
    }
    const { module, trailingData, download } = window.kordevanProgram;
    trailingData.catch(() => {});
    download.catch(() => {});
    const error = await module.then(() => null, (failed) => failed);
    assert(error, `${name}: the program loaded`);
    assert.match(error.sentence || "", sentence, name);
    assert.match(error.message, /^kordevan\.wasm: ./, name);
  }
  console.log(`the loader: ${failures.length} ways of failing, each with its sentence`);
}

let finished = false;
main().then(() => { finished = true; }, (error) => {
  console.error(error);
  process.exit(1);
});
// A promise that never settles leaves node with nothing to wait for: it would end quietly, as if passed.
process.on("exit", () => {
  if (!finished) {
    console.error("the loader never finished: a promise of it is still pending");
    process.exitCode = 1;
  }
});
