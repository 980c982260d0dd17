// Builds the YouTube.js script asset: the bridge code in src/ and the youtubei.js library with its
// dependencies, bundled by esbuild into one script that the engine evaluates as global code, and
// beside it the licence texts of every package that went into the bundle.
//
//   node build.mjs <node_modules folder> <output folder>

import { readdirSync, readFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const [nodeModules, outputFolder] = process.argv.slice(2).map((path) => resolve(path));
if (!nodeModules || !outputFolder) {
  console.error('usage: node build.mjs <node_modules folder> <output folder>');
  process.exit(2);
}

const here = dirname(fileURLToPath(import.meta.url));
const esbuild = await import(join(nodeModules, 'esbuild', 'lib', 'main.js'));

mkdirSync(outputFolder, { recursive: true });
const result = await esbuild.build({
  entryPoints: [join(here, 'src', 'entry.js')],
  bundle: true,
  format: 'iife',
  platform: 'neutral',
  mainFields: ['module', 'main'],
  target: 'es2022',
  nodePaths: [nodeModules],
  outfile: join(outputFolder, 'tavrane_youtubejs_bridge.js'),
  legalComments: 'none',
  minify: process.env.TAVRANE_BRIDGE_DEBUG !== "1",
  metafile: true,
  logLevel: 'warning',
});

// The package folder (under node_modules) of every bundled file.
function packageFolders(inputs) {
  const folders = new Set();
  for (const input of Object.keys(inputs)) {
    const parts = resolve(input).split(sep);
    const at = parts.lastIndexOf('node_modules');
    if (at < 0) continue;
    const length = parts[at + 1].startsWith('@') ? 3 : 2;
    folders.add(parts.slice(0, at + length).join(sep));
  }
  return [...folders].sort();
}

// The package's licence files, or, when it ships none, the notices its bundled sources open with.
function licenceText(folder, inputs) {
  const files = readdirSync(folder).filter((name) => /^(licen[cs]e|copying|notice)/i.test(name)).sort();
  if (files.length > 0) {
    return files.map((name) => readFileSync(join(folder, name), 'utf8').trim()).join('\n\n');
  }
  const notices = new Set();
  for (const input of Object.keys(inputs)) {
    if (!resolve(input).startsWith(folder + sep)) continue;
    const header = /^(\s*\/\/[^\n]*\n)+/.exec(readFileSync(resolve(input), 'utf8'));
    if (header && /copyright/i.test(header[0])) {
      notices.add(header[0].replace(/^\s*\/\/ ?/gm, '').trim());
    }
  }
  if (notices.size > 0) {
    return [...notices].join('\n\n');
  }
  throw new Error(`${folder} ships no licence text`);
}

const sections = packageFolders(result.metafile.inputs).map((folder) => {
  const info = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  const title = `${info.name} ${info.version} (${info.license})`;
  return `${title}\n${'='.repeat(title.length)}\n\n${licenceText(folder, result.metafile.inputs)}\n`;
});
writeFileSync(join(outputFolder, 'YOUTUBEJS_LICENSES.txt'),
  'The YouTube.js script of Tavrane bundles these packages under their own licences.\n\n' +
  sections.join('\n'));
