// The interactive plan (prepay export FILE plan.html) in Debian's headless
// Chromium: its figures are the JSON export's, a what-if gives exactly what
// the export gives for the file with the same values, a refused value changes
// nothing, and the page asks the network for nothing.
//
// PREPAY_BINARY: the prepay to export with. PREPAY_ARTIFACTS: where the
// screenshots go. PREPAY_CHROMIUM: the browser, else chromium-headless-shell
// or chromium on PATH.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const binary = process.env.PREPAY_BINARY;
const artifacts = process.env.PREPAY_ARTIFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'prepay-shots-'));
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'prepay-browser-'));

function onPath(names) {
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

const REFERENCE = `client = "Lee Sample"
address = "4 Oak Road"
original_balance = 87500
term_months = 180
interest_rate = 7.125
payments_made = 12
next_payment = "2027-02-28"
extra_monthly = 75
investment_rate = 8
`;

// The loans the page is held against.
const LOANS = {
  reference: REFERENCE,
  forty_years: `client = "Forty Years"
original_balance = 412000
term_months = 480
interest_rate = 6.5
next_payment = "2027-01-31"
extra_monthly = 150
investment_rate = 5
thirteenth_month = 6
target_payoff = "2050-12"
target_saving = 150000
`,
  lump_sums: `client = "Lump Sums"
original_balance = 250000
term_months = 360
interest_rate = 9.25
payments_made = 40
next_payment = "2026-07-15"
extra_monthly = 0
investment_rate = 6.5

[[lump_sum]]
month = "2026-12"
amount = 5000

[[lump_sum]]
month = "2029-12"
amount = 12000
`,
  insurance_and_recast: REFERENCE.replace('Lee Sample', 'Insured') + `home_price = 95000
pmi_monthly = 41.5
recast_month = "2030-02"
recast_fee = 250
recast_taken = true
`,
  rate_of_today: REFERENCE.replace('interest_rate = 7.125', 'interest_rate = 2.875')
    .replace('Lee Sample', 'Low Rate'),
};

// Exports the client file's page and JSON; null when the program refuses the file.
function exported(name, text, environment = {}) {
  const client = path.join(folder, name + '.toml');
  fs.writeFileSync(client, text);
  const html = path.join(folder, name + '.html');
  const json = path.join(folder, name + '.json');
  const ran = spawnSync(binary, ['export', client, html, json],
    { env: { ...process.env, XDG_CONFIG_HOME: folder, SOURCE_DATE_EPOCH: '1700000000', ...environment }, encoding: 'utf8' });
  if (ran.status !== 0) return { refused: ran.stderr };
  return { html, json: JSON.parse(fs.readFileSync(json, 'utf8')) };
}

const exportJson = (name, text) => {
  const result = exported(name, text);
  assert.ok(!result.refused, result.refused);
  return result.json;
};

// The value at a figure's path: numbers index arrays, names pick a strategy.
function at(json, figurePath) {
  let value = json;
  for (const part of figurePath.split('.')) {
    if (Array.isArray(value)) value = /^\d+$/.test(part) ? value[Number(part)] : value.find((v) => v.name === part);
    else value = value?.[part];
    if (value === undefined) return undefined;
  }
  return value;
}

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];

// Whether the text a page shows is the JSON value: amounts and counts by
// their digits, dates by their month and year, words as they are.
function shows(text, value) {
  if (typeof value === 'number') return Number(text.replace(/[^0-9.-]/g, '')) === value;
  const date = /^(\d{4})-(\d{2})/.exec(value);
  if (date) {
    const words = /^([A-Za-z]{3})[a-z]* (\d{4})$/.exec(text.trim());
    return !!words && words[2] === date[1] && MONTHS.indexOf(words[1].toLowerCase()) + 1 === Number(date[2]);
  }
  return text === value;
}

function mismatches(figures, json) {
  const wrong = [];
  for (const { path: figurePath, text } of figures) {
    const value = at(json, figurePath);
    if (value === undefined || value === null || !shows(text, value))
      wrong.push(`${figurePath}: page "${text}", JSON ${JSON.stringify(value)}`);
  }
  return wrong;
}

let browser;
const problems = [];

async function open(file, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage({ viewport });
  const requests = [];
  page.on('request', (request) => {
    if (request.url() !== 'file://' + file) requests.push(request.url());
  });
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`${path.basename(file)}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${path.basename(file)}: ${error.message}`));
  await page.goto('file://' + file);
  await page.waitForFunction(() => document.body.dataset.state);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'ready');
  page.requests = requests;
  return page;
}

// Every figure shown, the collapsed sections opened.
async function figures(page) {
  return page.evaluate(async () => {
    const all = [...document.querySelectorAll('details')];
    for (const details of all) details.open = true;
    // A section draws its rows when its toggle event comes.
    while (all.some((details) => details.childElementCount < 2)) await new Promise((r) => setTimeout(r, 5));
    return [...document.querySelectorAll('[data-figure]')].map((e) => ({ path: e.dataset.figure, text: e.textContent }));
  });
}

// Waits until the page has drawn one more plan, or said one more refusal.
async function drawn(page, key, action) {
  const before = await page.evaluate((k) => document.body.dataset[k] || '0', key);
  await action();
  await page.waitForFunction(([k, b]) => (document.body.dataset[k] || '0') !== b, [key, before]);
}

before(async () => {
  assert.ok(binary, 'PREPAY_BINARY names the prepay to test');
  const executable = process.env.PREPAY_CHROMIUM || onPath(['chromium-headless-shell', 'chromium']);
  assert.ok(executable, 'no chromium-headless-shell or chromium on PATH (make test-packages installs it)');
  fs.mkdirSync(artifacts, { recursive: true });
  browser = await chromium.launch({
    executablePath: executable,
    // Chromium runs sandboxed, except as root, where it cannot.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

describe('the interactive plan', () => {
  for (const [name, text] of Object.entries(LOANS)) {
    test(`shows the JSON export's figures: ${name}`, async (t) => {
      const result = exported(name, text);
      if (result.refused && name === 'rate_of_today') {
        t.skip('this build refuses the rate: ' + result.refused.trim());
        return;
      }
      assert.ok(!result.refused, result.refused);
      const page = await open(result.html);
      const shown = await figures(page);
      for (const key of ['interest_saved', 'optional.payoff_date', 'traditional.payoff_date',
        'summary.present_value', 'level_payment', 'extra_monthly', 'strategies.biweekly.payoff_date',
        'annual.0.optional_balance', 'schedules.optional.0.balance']) {
        assert.ok(shown.some((f) => f.path === key), `no figure ${key}`);
      }
      assert.deepEqual(mismatches(shown, result.json), []);
      assert.deepEqual(page.requests, [], 'the page asked the network');
      await page.close();
    });
  }

  test('a what-if gives exactly the export of the file with those values', async () => {
    const { html } = exported('what_if', REFERENCE);
    const page = await open(html);

    // Typed key by key, as a keyboard user would: the field keeps the focus.
    await page.focus('#control-extra_monthly');
    await page.keyboard.press('Control+A');
    await drawn(page, 'computed', () => page.keyboard.type('250'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'control-extra_monthly');
    const extra250 = REFERENCE.replace('extra_monthly = 75', 'extra_monthly = 250');
    assert.deepEqual(mismatches(await figures(page), exportJson('extra250', extra250)), []);

    await drawn(page, 'computed', () => page.click('button[data-action="add"]'));
    const added = page.locator('.lump-sums li').last();
    await added.locator('input[data-part="amount"]').focus();
    await page.keyboard.press('Control+A');
    await drawn(page, 'computed', () => page.keyboard.type('2500'));
    assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'amount');
    await drawn(page, 'computed', () => added.locator('input[data-part="month"]').fill('2029-06'));
    const withLumpSum = extra250 + '\n[[lump_sum]]\nmonth = "2029-06"\namount = 2500\n';
    const lumpSumJson = exportJson('lump', withLumpSum);
    const shown = await figures(page);
    assert.deepEqual(mismatches(shown, lumpSumJson), []);

    // Refused: the program's message, and not one figure changes.
    await drawn(page, 'refused', () => page.fill('#control-extra_monthly', '40000'));
    assert.equal(await page.textContent('[data-message="extra_monthly"]'),
      'Enter an extra amount between -32768 and 32767');
    assert.equal(await page.getAttribute('#control-extra_monthly', 'aria-invalid'), 'true');
    assert.deepEqual(await figures(page), shown);
    await drawn(page, 'refused', () => page.fill('#control-investment_rate', '26'));
    assert.equal(await page.textContent('[data-message="investment_rate"]'),
      'Enter an investment rate between 0 and 25');
    assert.deepEqual(await figures(page), shown);

    await drawn(page, 'computed', () => page.click('#back'));
    assert.deepEqual(mismatches(await figures(page), exportJson('back', REFERENCE)), []);
    assert.equal(await page.inputValue('#control-extra_monthly'), '75');
    assert.deepEqual(page.requests, []);
    await page.close();
  });

  test('a way to pay off early is tried and given back', async () => {
    const { html, json } = exported('ways', REFERENCE);
    const page = await open(html);
    await drawn(page, 'computed', () => page.click('button[data-strategy="biweekly"]'));
    const biweekly = json.strategies.find((way) => way.name === 'biweekly');
    // The plan is now the biweekly one: its payoff and saving are the plan's own.
    const shown = Object.fromEntries((await figures(page)).map((f) => [f.path, f.text]));
    assert.ok(shows(shown['optional.payoff_date'], biweekly.payoff_date), shown['optional.payoff_date']);
    assert.ok(shows(shown['interest_saved'], biweekly.interest_saved), shown['interest_saved']);
    await drawn(page, 'computed', () => page.click('#back'));
    assert.deepEqual(mismatches(await figures(page), json), []);
    await page.close();
  });

  test('its policy forbids every request', async () => {
    const { html } = exported('policy', REFERENCE);
    const page = await open(html);
    const before = problems.length;
    const blocked = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective));
      fetch('http://127.0.0.1:9/').catch(() => {});
    }));
    assert.equal(blocked, 'connect-src');
    problems.splice(before);  // the refusal itself is said on the console
    assert.deepEqual(page.requests, []);
    await page.close();
  });

  test('screenshots on a laptop and a phone, with the adviser configured', async () => {
    const config = path.join(folder, 'adviser');
    fs.mkdirSync(path.join(config, 'prepay'), { recursive: true });
    fs.writeFileSync(path.join(config, 'prepay', 'config.toml'),
      'adviser = "Dana Reyes"\nfirm = "Harbor Lane Planning"\nphone = "555-0142"\nemail = "dana@example.com"\n');
    const { html } = exported('screenshot', REFERENCE + '\n[[lump_sum]]\nmonth = "2028-03"\namount = 500\n',
      { XDG_CONFIG_HOME: config });
    for (const [name, viewport] of [['laptop-1280x800', { width: 1280, height: 800 }], ['phone-390x844', { width: 390, height: 844 }]]) {
      const page = await open(html, viewport);
      assert.equal(await page.textContent('.adviser p'),
        'Dana Reyes · Harbor Lane Planning · 555-0142 · dana@example.com');
      await page.screenshot({ path: path.join(artifacts, `plan-${name}.png`) });
      await page.screenshot({ path: path.join(artifacts, `plan-${name}-full.png`), fullPage: true });
      // Nothing wider than the screen but the tables, which scroll in their own box.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
      await page.close();
    }
  });

  test('no console error on any page', () => {
    assert.deepEqual(problems, []);
  });
});
