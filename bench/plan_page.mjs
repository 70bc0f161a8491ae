// The interactive plan in headless Chromium: its first full render, and one
// recomputation of a 480-month loan with every way to pay off early (both
// goals, a 13th payment, mortgage insurance and a recast), typed as an extra
// amount. Medians of RUNS.
//
// usage: node bench/plan_page.mjs BUILD_DIR [RUNS]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from '../tests/browser/node_modules/playwright-core/index.mjs';

const build = process.argv[2] || 'build-bench';
const runs = Number(process.argv[3] || 15);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'prepay-plan-bench-'));
const client = path.join(folder, 'forty.toml');
fs.writeFileSync(client, `client = "Forty Years"
original_balance = 412000
term_months = 480
interest_rate = 6.5
next_payment = "2027-01-31"
extra_monthly = 150
investment_rate = 5
thirteenth_month = 6
target_payoff = "2050-12"
target_saving = 150000
home_price = 450000
pmi_monthly = 180
recast_month = "2030-01"
recast_fee = 300

[[lump_sum]]
month = "2029-12"
amount = 20000
`);
const html = path.join(folder, 'forty.html');
const exported = spawnSync(path.join(build, 'prepay'), ['export', client, html],
  { env: { ...process.env, SOURCE_DATE_EPOCH: '1700000000' }, encoding: 'utf8' });
if (exported.status !== 0) throw new Error(exported.stderr);

const onPath = (name) => (process.env.PATH || '').split(':').map((d) => path.join(d, name)).find((p) => fs.existsSync(p));
const browser = await chromium.launch({
  executablePath: process.env.PREPAY_CHROMIUM || onPath('chromium-headless-shell') || onPath('chromium'),
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstRender = [];
const asked = [];
const redrawn = [];
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto('file://' + html);
  await page.waitForFunction(() => document.body.dataset.state === 'ready');
  firstRender.push(Number(await page.evaluate(() => document.body.dataset.firstRender)));
  for (let i = 0; i < 5; ++i) {
    const before = await page.evaluate(() => document.body.dataset.computed);
    await page.fill('#control-extra_monthly', String(200 + 37 * i + run));
    await page.waitForFunction((b) => document.body.dataset.computed !== b, before);
    asked.push(Number(await page.evaluate(() => document.body.dataset.lastAsk)));
    redrawn.push(Number(await page.evaluate(() => document.body.dataset.lastRecompute)));
  }
  await page.close();
}
await browser.close();
fs.rmSync(folder, { recursive: true, force: true });
console.log(`interactive plan, 480 months, every way to pay off early (medians of ${runs} loads, ${asked.length} recomputations)`);
console.log(`  first full render (module compiled, plan computed, page drawn): ${median(firstRender).toFixed(1)} ms`);
console.log(`  one recomputation in WebAssembly:                               ${median(asked).toFixed(1)} ms`);
console.log(`  the same with the page drawn again:                             ${median(redrawn).toFixed(1)} ms`);
