'use strict';
// The interactive plan. Every figure comes from the WebAssembly module, the
// program's own computation: this script reads the controls, asks the module
// and draws what it answers. It computes no figure itself.
(() => {
  const data = JSON.parse(document.getElementById('plan-data').textContent);
  const main = document.getElementById('plan');
  const SVG = 'http://www.w3.org/2000/svg';
  const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
    'September', 'October', 'November', 'December'];

  // ---- The module ---------------------------------------------------------

  const engineBytes = (() => {
    const text = atob(document.getElementById('plan-engine').textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  })();
  let compiled = null;
  let engine = null;

  // The module is a WASI reactor that needs no system but an error stream.
  async function instantiate() {
    let instance = null;
    let errors = '';
    const memory = () => instance.exports.memory.buffer;
    const wasi = {
      fd_write(fd, iovs, count, written) {
        const view = new DataView(memory());
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const at = view.getUint32(iovs + 8 * i, true);
          const length = view.getUint32(iovs + 8 * i + 4, true);
          errors += new TextDecoder().decode(new Uint8Array(memory(), at, length));
          total += length;
        }
        view.setUint32(written, total, true);
        return 0;
      },
      proc_exit(code) { throw new Error('the plan\'s computation stopped (' + code + ')'); },
      environ_sizes_get(count, size) {
        const view = new DataView(memory());
        view.setUint32(count, 0, true);
        view.setUint32(size, 0, true);
        return 0;
      },
      environ_get() { return 0; },
    };
    const imports = new Proxy(wasi, { get: (target, name) => target[name] || (() => 52) });
    instance = await WebAssembly.instantiate(compiled, { wasi_snapshot_preview1: imports });
    instance.exports._initialize();
    return { instance, errors: () => errors };
  }

  function ask(whatIf) {
    const request = new TextEncoder().encode(JSON.stringify({ data, what_if: whatIf }));
    try {
      const exports = engine.instance.exports;
      const at = exports.plan_request_buffer(request.length);
      new Uint8Array(exports.memory.buffer, at, request.length).set(request);
      const answer = exports.plan_answer();
      const size = exports.plan_answer_size();
      return JSON.parse(new TextDecoder().decode(new Uint8Array(exports.memory.buffer, answer, size)));
    } catch (error) {
      // A module that stopped keeps nothing usable: the next question gets a new one.
      const said = engine.errors();
      instantiate().then((fresh) => { engine = fresh; });
      return { refused: { field: '', message: 'The plan could not be computed. ' + (said || error.message) } };
    }
  }

  // ---- Words and figures as the page shows them ---------------------------

  function grouped(amount) {
    const [whole, cents] = Math.abs(amount).toFixed(2).split('.');
    return whole.replace(/\B(?=(\d{3})+(?!\d))/g, ',') + '.' + cents;
  }
  const money = (amount) => (amount < 0 ? '-$' : '$') + grouped(amount);
  const whole = (amount) => money(amount).replace(/\.00$/, '');
  const monthYear = (iso) => (iso ? MONTHS[Number(iso.slice(5, 7)) - 1] + ' ' + iso.slice(0, 4) : 'not within the term');
  const shortMonth = (iso) => MONTHS[Number(iso.slice(5, 7)) - 1].slice(0, 3) + ' ' + iso.slice(0, 4);
  const percent = (rate, places) => Number(rate.toFixed(places)).toString() + '%';
  const plural = (count, one, many) => count + ' ' + (count === 1 ? one : many);
  function yearsAndMonths(years, months) {
    if (years && months) return plural(years, 'year', 'years') + ' and ' + plural(months, 'month', 'months');
    if (years) return plural(years, 'year', 'years');
    return plural(months, 'month', 'months');
  }

  // An element: h('p', {class: 'x'}, 'text', child, ...).
  function h(tag, attributes, ...children) {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (value === false || value === null || value === undefined) continue;
      if (name.startsWith('on')) element.addEventListener(name.slice(2), value);
      else element.setAttribute(name, value === true ? '' : value);
    }
    for (const child of children.flat()) {
      if (child !== null && child !== undefined && child !== false)
        element.append(child instanceof Node ? child : String(child));
    }
    return element;
  }
  function s(tag, attributes, ...children) {
    const element = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes || {})) element.setAttribute(name, value);
    for (const child of children.flat()) {
      if (child !== null && child !== undefined) element.append(child instanceof Node ? child : String(child));
    }
    return element;
  }

  // A figure of the JSON export, shown as `text` and marked with its path.
  const figure = (path, text, tag = 'span', attributes = {}) =>
    h(tag, Object.assign({ 'data-figure': path }, attributes), text);

  // ---- The sections -------------------------------------------------------

  function header(plan) {
    const adviser = data.adviser;
    const by = adviser.firm || adviser.adviser;
    return h('header', { class: 'masthead' },
      adviser.firm ? h('p', { class: 'firm' }, adviser.firm) : null,
      h('h1', {}, 'Personal Optional Payment Plan'),
      h('p', { class: 'client' }, figure('client', plan.client)),
      plan.address ? h('p', { class: 'address' }, figure('address', plan.address)) : null,
      h('p', { class: 'prepared' }, 'Prepared ' + data.prepared + (by ? ' by ' + by : '')));
  }

  function glance(plan) {
    const summary = plan.summary;
    const earlier = summary.years_earlier > 0 || summary.months_earlier > 0;
    const card = (label, value, beside, sentence) =>
      h('div', { class: 'card' }, h('h3', {}, label), h('p', { class: 'value' }, value),
        beside ? h('p', { class: 'beside' }, beside) : null, h('p', { class: 'sentence' }, sentence));
    return h('section', { id: 'glance', 'aria-labelledby': 'glance-title' },
      h('h2', { id: 'glance-title' }, 'Your plan at a glance'),
      h('p', { class: 'lead' }, 'Your mortgage of ', figure('outstanding_balance', money(plan.outstanding_balance)),
        ' at ', figure('interest_rate', percent(plan.interest_rate, 3)), ', from the payment of ',
        figure('next_payment', monthYear(plan.next_payment)), '.'),
      h('div', { class: 'cards' },
        card('Mortgage-free', figure('optional.payoff_date', monthYear(plan.optional.payoff_date)),
          ['traditional plan: ', figure('traditional.payoff_date', monthYear(plan.traditional.payoff_date))],
          earlier ? ['Your last payment falls ',
            figure('summary.years_earlier', plural(summary.years_earlier, 'year', 'years')), ' and ',
            figure('summary.months_earlier', plural(summary.months_earlier, 'month', 'months')),
            ' earlier than on the traditional schedule.']
            : 'With these optional payments the loan is paid off no sooner than on the traditional schedule.'),
        card('Interest saved', figure('interest_saved', money(plan.interest_saved)), null,
          ['Over the life of the loan you pay ', figure('optional.total_interest', money(plan.optional.total_interest)),
            ' in interest instead of ', figure('traditional.total_interest', money(plan.traditional.total_interest)), '.']),
        card('Total extra paid', figure('optional.total_extra', money(plan.optional.total_extra)), null,
          'Everything you add to your regular payments' + (plan.lump_sums.length ? ', lump sums included,' : '') +
          ' until the loan is paid off. All of it goes toward principal.'),
        card('Monthly extra', figure('extra_monthly', money(plan.extra_monthly)),
          ['regular payment: ', figure('level_payment', money(plan.level_payment))],
          'The amount you add to your regular principal and interest payment each month.'),
        card('Value of the freed payments', figure('summary.present_value', money(summary.present_value)),
          ['invested at ', figure('investment_rate', percent(plan.investment_rate, 3))],
          summary.months_remaining_at_optional_payoff > 0
            ? ['Once the loan is paid off, your payment is yours to keep for ',
              figure('summary.months_remaining_at_optional_payoff',
                plural(summary.months_remaining_at_optional_payoff, 'more month', 'more months')),
              ', ', figure('summary.total_available', money(summary.total_available)), ' in all.']
            : 'The loan is paid off no sooner, so no payments are freed to invest.'),
        card('Equivalent rate of return',
          summary.equivalent_rate_of_return === null ? 'none'
            : figure('summary.equivalent_rate_of_return', percent(summary.equivalent_rate_of_return, 2)),
          ['mortgage rate: ', figure('interest_rate', percent(plan.interest_rate, 3))],
          summary.equivalent_rate_of_return === null
            ? 'These optional payments give no rate of return that can be stated.'
            : 'Your optional payments earn as much as a savings account paying this rate a year, compounded monthly.'),
        plan.pmi ? card('Mortgage insurance ends', figure('pmi.optional.end_date', monthYear(plan.pmi.optional.end_date)),
          ['traditional plan: ', figure('pmi.traditional.end_date', monthYear(plan.pmi.traditional.end_date))],
          ['Your premium of ', figure('pmi.monthly_premium', money(plan.pmi.monthly_premium)), ' a month stops ',
            figure('pmi.optional.months_sooner', plural(plan.pmi.optional.months_sooner, 'month', 'months')),
            ' sooner, saving ', figure('pmi.optional.premiums_saved', money(plan.pmi.optional.premiums_saved)), '.'])
          : null));
  }

  // A line chart of both plans, month by month, with the payoff marked.
  function chart(title, months, traditionalAt, optionalAt, payoffIso, caption) {
    const width = 600;
    const height = 300;
    const left = 74;
    const right = width - 16;
    const top = 40;
    const bottom = height - 44;
    const count = months.length;
    let highest = 0;
    for (const m of months) highest = Math.max(highest, m[traditionalAt], m[optionalAt]);
    const step = niceStep(highest / 4);
    const ceiling = Math.max(step, Math.ceil(highest / step) * step);
    const x = (i) => left + (right - left) * (count <= 1 ? 0 : i / (count - 1));
    const y = (v) => bottom - (bottom - top) * (v / ceiling);
    const line = (at, optional) => {
      let d = '';
      for (let i = 0; i < count; ++i) {
        if (optional && i > 0 && months[i - 1][10] <= 0 && at === 10) break;
        d += (i ? 'L' : 'M') + x(i).toFixed(1) + ' ' + y(months[i][at]).toFixed(1);
      }
      return d;
    };
    const grid = [];
    for (let v = 0; v <= ceiling + step / 2; v += step) {
      grid.push(s('line', { x1: left, x2: right, y1: y(v), y2: y(v), class: 'grid' }));
      grid.push(s('text', { x: left - 8, y: y(v) + 4, 'text-anchor': 'end', class: 'axis' }, whole(v)));
    }
    const years = [];
    const every = count > 300 ? 60 : count > 120 ? 24 : 12;
    for (let i = 0; i < count; i += every) {
      years.push(s('line', { x1: x(i), x2: x(i), y1: bottom, y2: bottom + 5, class: 'tick' }));
      years.push(s('text', { x: x(i), y: bottom + 20, 'text-anchor': 'middle', class: 'axis' }, months[i][1].slice(0, 4)));
    }
    const payoff = months.findIndex((m) => m[1] === (payoffIso || '').slice(0, 7));
    const marker = payoff < 0 ? [] : [
      s('line', { x1: x(payoff), x2: x(payoff), y1: top - 6, y2: bottom, class: 'payoff' }),
      s('text', { x: Math.min(x(payoff) + 6, right - 190), y: top - 10, class: 'payoff-label' },
        'Mortgage-free ' + shortMonth(payoffIso)),
    ];
    const legend = s('g', { class: 'legend', transform: 'translate(' + (left + 8) + ',' + 12 + ')' },
      s('line', { x1: 0, x2: 22, y1: 0, y2: 0, class: 'traditional' }),
      s('text', { x: 28, y: 4 }, 'Traditional plan'),
      s('line', { x1: 160, x2: 182, y1: 0, y2: 0, class: 'optional' }),
      s('text', { x: 188, y: 4 }, 'Optional plan'));
    return h('figure', { class: 'chart' },
      s('svg', { viewBox: '0 0 ' + width + ' ' + height, role: 'img', 'aria-label': title + '. ' + caption },
        s('title', {}, title), grid, years, legend,
        s('path', { d: line(traditionalAt, false), class: 'traditional' }),
        s('path', { d: line(optionalAt, true), class: 'optional' }), marker),
      h('figcaption', {}, h('strong', {}, title), ' ', caption));
  }

  function niceStep(rough) {
    if (rough <= 0) return 1;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    for (const factor of [1, 2, 2.5, 5, 10]) {
      if (rough <= factor * power) return factor * power;
    }
    return 10 * power;
  }

  function charts(plan, edition) {
    return h('section', { id: 'charts', 'aria-labelledby': 'charts-title' },
      h('h2', { id: 'charts-title' }, 'Your plans in pictures'),
      h('div', { class: 'chart-pair' },
        chart('Balance owed on both plans', edition.months, 5, 10, plan.optional.payoff_date,
          'What you still owe after each payment.'),
        chart('Interest paid, cumulative', edition.months, 6, 11, plan.optional.payoff_date,
          'All the interest paid up to each payment.')));
  }

  function strategies(plan, edition) {
    // The recast has a paragraph of its own, as in the client edition.
    const ways = plan.strategies.filter((way) => way.new_payment === undefined);
    const recasts = plan.strategies.filter((way) => way.new_payment !== undefined);
    const rows = ways.map((way, i) => {
      const path = 'strategies.' + way.name + '.';
      const cells = way.reachable
        ? [way.level_extra === null ? h('td', {}, '') : h('td', {}, figure(path + 'level_extra', money(way.level_extra))),
          h('td', {}, figure(path + 'total_extra', money(way.total_extra))),
          h('td', {}, figure(path + 'payoff_date', monthYear(way.payoff_date))),
          h('td', {}, figure(path + 'interest_saved', money(way.interest_saved))),
          h('td', {}, figure(path + 'present_value', money(way.present_value))),
          h('td', {}, way.equivalent_rate_of_return === null ? 'none'
            : figure(path + 'equivalent_rate_of_return', percent(way.equivalent_rate_of_return, 2)))]
        : [h('td', { colspan: 6 }, 'No extra amount reaches this goal.')];
      const chosen = whatIf.strategy === way.name || (!whatIf.strategy && way.name === 'current');
      return h('tr', { class: chosen ? 'chosen' : null },
        h('th', { scope: 'row' }, edition.strategies[i].title), cells,
        h('td', {}, way.reachable && way.name !== 'current'
          ? h('button', { type: 'button', class: 'try', 'data-field': 'strategy', 'data-strategy': way.name,
            'aria-label': 'Try ' + edition.strategies[i].title, onclick: () => choose({ strategy: way.name }) }, 'Try this')
          : ''));
    });
    return h('section', { id: 'ways', 'aria-labelledby': 'ways-title' },
      h('h2', { id: 'ways-title' }, 'Ways to pay off early'),
      h('p', { class: 'lead' }, 'Each way keeps your lump sums and your regular payment; "Try this" shows your plan paid that way.'),
      h('div', { class: 'scroll' }, h('table', {},
        h('thead', {}, h('tr', {}, ['Way', 'Extra a month', 'Total extra', 'Mortgage-free', 'Interest saved',
          'Value of freed payments', 'Rate of return', ''].map((t) => h('th', { scope: 'col' }, t)))),
        h('tbody', {}, rows))),
      recasts.map((way) => {
        const path = 'strategies.' + way.name + '.';
        return h('p', { class: 'recast' }, h('strong', {}, 'A recast: '),
          'your lender works out the payment again for what is still owed on the recast month. It would become ',
          figure(path + 'new_payment', money(way.new_payment)), ' a month, ',
          figure(path + 'payment_drop', money(way.payment_drop)), ' less, for a fee of ',
          figure(path + 'fee', money(way.fee)), '.');
      }));
  }

  function annual(plan) {
    let paidOff = false;
    const rows = plan.annual.map((year, i) => {
      const path = 'annual.' + i + '.';
      const optional = !paidOff;
      if (year.optional_balance <= 0) paidOff = true;
      const cell = (key) => h('td', {}, figure(path + key, money(year[key])));
      return h('tr', {}, h('th', { scope: 'row' }, figure(path + 'year', year.year)),
        h('td', {}, figure(path + 'date', shortMonth(year.date))),
        cell('traditional_balance'), optional ? cell('optional_balance') : h('td', {}),
        optional ? cell('optional_advantage') : h('td', {}),
        cell('traditional_equity'), optional ? cell('optional_equity') : h('td', {}));
    });
    return h('section', { id: 'annual', 'aria-labelledby': 'annual-title' },
      h('h2', { id: 'annual-title' }, 'Year by year'),
      h('div', { class: 'scroll' }, h('table', {},
        h('thead', {}, h('tr', {}, ['Year', 'Ends', 'Traditional balance', 'Optional balance', 'Optional advantage',
          'Traditional equity', 'Optional equity'].map((t) => h('th', { scope: 'col' }, t)))),
        h('tbody', {}, rows))));
  }

  // A section whose rows are drawn when it is first opened: collapsed, it costs nothing.
  function collapsed(id, title, rowsOf) {
    const details = h('details', { id }, h('summary', {}, h('h2', {}, title)));
    const fill = () => {
      if (details.open && details.childElementCount === 1) details.append(rowsOf());
    };
    details.addEventListener('toggle', fill);
    if (openSections.has(id)) {
      details.open = true;
      fill();
    }
    details.addEventListener('toggle', () => (details.open ? openSections.add(id) : openSections.delete(id)));
    return details;
  }

  function monthTable(plan, edition) {
    const optional = plan.schedules.optional;
    const traditional = plan.schedules.traditional;
    const rows = edition.months.map((m, i) => {
      // Cells the JSON export also holds carry its path.
      const cell = (value, rows, key) => h('td', {}, rows && rows[i]
        ? figure('schedules.' + (rows === optional ? 'optional' : 'traditional') + '.' + i + '.' + key, money(value))
        : money(value));
      return h('tr', { class: m[12] ? 'lump' : null }, h('th', { scope: 'row' }, m[0]), h('td', {}, shortMonth(m[1])),
        cell(m[2], traditional, 'payment'), cell(m[4], traditional, 'interest'), cell(m[5], traditional, 'balance'),
        h('td', {}, money(m[6])),
        cell(m[7], optional, 'payment'), cell(m[9], optional, 'interest'), cell(m[10], optional, 'balance'),
        h('td', {}, money(m[11])));
    });
    return h('div', { class: 'scroll' }, h('table', { class: 'months' },
      h('thead', {}, h('tr', {}, ['Payment', 'Month', 'Traditional payment', 'Interest', 'Balance', 'Interest so far',
        'Optional payment', 'Interest', 'Balance', 'Interest so far'].map((t) => h('th', { scope: 'col' }, t)))),
      h('tbody', {}, rows)));
  }

  function schedule(plan, name) {
    const rows = plan.schedules[name].map((row, i) => {
      const path = 'schedules.' + name + '.' + i + '.';
      const cell = (key) => h('td', {}, figure(path + key, money(row[key])));
      return h('tr', {}, h('th', { scope: 'row' }, figure(path + 'number', row.number)),
        h('td', {}, figure(path + 'date', shortMonth(row.date))), cell('payment'), cell('principal'),
        cell('interest'), cell('balance'),
        name === 'optional' ? h('td', {}, figure(path + 'extra', money(row.extra))) : null);
    });
    return h('div', { class: 'scroll' }, h('table', {},
      h('thead', {}, h('tr', {}, ['Payment', 'Month', 'Payment', 'Principal', 'Interest', 'Balance']
        .concat(name === 'optional' ? ['Extra'] : []).map((t) => h('th', { scope: 'col' }, t)))),
      h('tbody', {}, rows)));
  }

  function adviser() {
    const a = data.adviser;
    if (!a.adviser && !a.firm && !a.phone && !a.email) return null;
    return h('footer', { class: 'adviser' }, h('h2', {}, 'Your adviser'),
      h('p', {}, [a.adviser, a.firm, a.phone, a.email].filter(Boolean).join(' · ')));
  }

  // ---- What if ------------------------------------------------------------

  const adviserTerms = data.terms;
  let whatIf = {};
  let shown = null;
  let computed = 0;
  const openSections = new Set();

  function control(field, label, input, note) {
    const id = 'control-' + field;
    input.id = id;
    input.setAttribute('data-field', field);
    input.setAttribute('aria-describedby', id + '-message');
    return h('div', { class: 'control' }, h('label', { for: id }, label), input,
      note ? h('p', { class: 'note' }, note) : null,
      h('p', { class: 'message', id: id + '-message', role: 'alert', 'data-message': field }));
  }

  function controls(plan) {
    const extra = h('input', { type: 'number', inputmode: 'decimal', step: 1, value: String(plan.extra_monthly) });
    const slider = h('input', { type: 'range', min: 0, max: Math.max(2000, Math.ceil(plan.extra_monthly / 500) * 1000), step: 5,
      value: String(Math.max(0, plan.extra_monthly)), 'aria-label': 'Monthly extra, slider' });
    extra.addEventListener('input', () => {
      if (extra.value !== '') slider.value = extra.value;
      choose({ extra_monthly: extra.value === '' ? null : Number(extra.value) });
    });
    slider.addEventListener('input', () => {
      extra.value = slider.value;
      choose({ extra_monthly: Number(slider.value) });
    });
    slider.setAttribute('data-field', 'extra_monthly');
    const rate = h('input', { type: 'number', inputmode: 'decimal', step: 0.25, value: String(plan.investment_rate) });
    rate.addEventListener('input', () => choose({ investment_rate: rate.value === '' ? null : Number(rate.value) }));

    const sums = (whatIf.lump_sums || adviserTerms.lump_sums);
    const list = h('ul', { class: 'lump-sums', 'aria-label': 'Lump sums' }, sums.map((sum, i) => lumpSumRow(sum, i)));
    // The rows as they stand: an edit keeps the rows (and the focus) in place,
    // adding or removing one draws them again.
    const rows = () => [...list.querySelectorAll('li')].map((row) => ({
      month: row.querySelector('[data-part="month"]').value,
      amount: row.querySelector('[data-part="amount"]').value === '' ? null
        : Number(row.querySelector('[data-part="amount"]').value),
    }));
    list.addEventListener('input', () => choose({ lump_sums: rows() }, false));
    list.addEventListener('click', (event) => {
      const remove = event.target.closest('[data-action="remove"]');
      if (!remove) return;
      choose({ lump_sums: rows().filter((_, i) => i !== Number(remove.dataset.row)) });
    });
    const add = h('button', { type: 'button', 'data-field': 'lump_sum', 'data-action': 'add', onclick: () => {
      const now = rows();
      choose({ lump_sums: now.concat([{ month: freeMonth(now), amount: 1000 }]) });
    } }, 'Add a lump sum');

    return h('section', { id: 'what-if', 'aria-labelledby': 'what-if-title' },
      h('h2', { id: 'what-if-title' }, 'What if?'),
      h('p', { class: 'lead' }, 'Change a figure and the whole plan is worked out again, to the cent, as your adviser\'s program does.'),
      h('div', { class: 'controls' },
        h('div', { class: 'control-group' }, control('extra_monthly', 'Extra each month ($)', extra), slider),
        control('investment_rate', 'Investment rate (% a year)', rate, 'What the freed payments could earn.'),
        h('fieldset', { class: 'control-group' }, h('legend', {}, 'Lump sums'), list, add,
          h('p', { class: 'message', role: 'alert', 'data-message': 'lump_sum', id: 'lump-sum-message' }))),
      h('p', { class: 'back' }, h('button', { type: 'button', id: 'back', onclick: back,
        disabled: Object.keys(whatIf).length === 0 }, 'Back to the adviser\'s plan'),
      whatIf.strategy ? h('span', { class: 'note' }, ' Paid the way you tried below.') : null));
  }

  // A month for a new lump sum: the first from the 13th payment on that has none.
  function freeMonth(sums) {
    const taken = new Set(sums.map((sum) => sum.month));
    const first = shown.schedules.optional && shown.schedules.optional[0] ? shown.schedules.optional[0].date.slice(0, 7)
      : shown.next_payment.slice(0, 7);
    let [year, month] = first.split('-').map(Number);
    for (let i = 0; i < shown.term_months; ++i) {
      const text = String(year).padStart(4, '0') + '-' + String(month).padStart(2, '0');
      if (!taken.has(text) && i >= 12) return text;
      if (++month > 12) { month = 1; ++year; }
    }
    return first;
  }

  function lumpSumRow(sum, i) {
    const month = h('input', { type: 'month', value: sum.month, 'data-field': 'lump_sum', 'data-part': 'month',
      id: 'lump-sum-month-' + i, 'aria-label': 'Month of lump sum ' + (i + 1), required: true });
    const amount = h('input', { type: 'number', step: 1, value: String(sum.amount), 'data-field': 'lump_sum', 'data-part': 'amount',
      id: 'lump-sum-amount-' + i, 'aria-label': 'Amount of lump sum ' + (i + 1) + ' ($)', 'aria-describedby': 'lump-sum-message' });
    const remove = h('button', { type: 'button', 'data-field': 'lump_sum', 'data-action': 'remove', 'data-row': i,
      'aria-label': 'Remove lump sum ' + (i + 1) }, 'Remove');
    return h('li', {}, month, amount, remove);
  }

  // A change to the what-if: the plan is worked out again with it; a value
  // the program refuses is said by its control and changes nothing.
  function choose(change, redrawControls = 'lump_sums' in change) {
    const next = Object.assign({}, whatIf, change);
    const asked = performance.now();
    const answer = ask(next);
    document.body.dataset.lastAsk = (performance.now() - asked).toFixed(2);
    for (const message of main.querySelectorAll('[data-message]')) message.textContent = '';
    for (const field of main.querySelectorAll('[aria-invalid]')) field.removeAttribute('aria-invalid');
    if (answer.refused) {
      const field = answer.refused.field || 'extra_monthly';
      const message = main.querySelector('[data-message="' + field + '"]');
      if (message) message.textContent = answer.refused.message;
      for (const input of main.querySelectorAll('input[data-field="' + field + '"]')) input.setAttribute('aria-invalid', 'true');
      document.body.dataset.refused = String(++refusals);
      return;
    }
    whatIf = next;
    draw(answer, redrawControls);
    document.body.dataset.lastRecompute = (performance.now() - asked).toFixed(2);
  }
  let refusals = 0;

  function back() {
    whatIf = {};
    draw(ask({}), true);
  }

  // Redraws every section from an answer; the controls being typed in stay.
  function draw(answer, redrawControls) {
    const focused = document.activeElement && document.activeElement.id;
    const plan = answer.plan;
    shown = plan;
    const oldControls = main.querySelector('#what-if');
    const parts = [header(plan), glance(plan),
      oldControls && !redrawControls ? oldControls : controls(plan),
      charts(plan, answer.edition), strategies(plan, answer.edition), annual(plan),
      collapsed('month-table', 'Month by month', () => monthTable(plan, answer.edition)),
      Object.keys(plan.schedules).map((name) => collapsed('schedule-' + name,
        (name === 'optional' ? 'Optional' : 'Traditional') + ' amortization schedule', () => schedule(plan, name))),
      adviser()];
    main.replaceChildren(...parts.flat().filter(Boolean));
    const backButton = main.querySelector('#back');
    if (backButton) backButton.disabled = Object.keys(whatIf).length === 0;
    if (focused && document.getElementById(focused)) document.getElementById(focused).focus();
    document.body.dataset.computed = String(++computed);
  }

  // Printing shows every section opened.
  window.addEventListener('beforeprint', () => {
    for (const details of main.querySelectorAll('details')) {
      if (!details.open) { details.dataset.printOpened = ''; details.open = true; }
    }
  });
  window.addEventListener('afterprint', () => {
    for (const details of main.querySelectorAll('details[data-print-opened]')) {
      details.open = false;
      delete details.dataset.printOpened;
    }
  });

  (async () => {
    const started = performance.now();
    try {
      compiled = await WebAssembly.compile(engineBytes);
      engine = await instantiate();
    } catch (error) {
      main.replaceChildren(h('p', { class: 'notice' }, 'This browser cannot run the plan\'s computation: ' + error.message));
      document.body.dataset.state = 'failed';
      return;
    }
    const first = ask({});
    if (first.refused) {
      main.replaceChildren(h('p', { class: 'notice' }, first.refused.message));
    } else {
      draw(first, true);
    }
    document.body.dataset.firstRender = (performance.now() - started).toFixed(1);
    document.body.dataset.state = 'ready';
  })();
})();
