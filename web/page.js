// The page: the module (the command's reader, fits and report writers in
// WebAssembly) on the page itself for reading files and writing reports, and
// in Web Workers for the fits, one zone (or plan replicate) at a time each.
// window.dogpop.fit and window.dogpop.plan give what `dogpop fit --json` and
// `dogpop plan --json` print; the forms show the HTML reports and offer
// every report as the command writes it.
'use strict';
(() => {
  const $ = id => document.getElementById(id);
  const engineSource = $('dogpop-engine').textContent;
  const callsSource = $('dogpop-calls').textContent;
  const workerSource = $('dogpop-worker').textContent;

  // The module is compiled once, from the wasm inside its script; the page's
  // copy and every worker's are instances of it.
  let compiled = null;
  function compiledModule() {
    if (!compiled) {
      const base64 = engineSource.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/)[1];
      const binary = atob(base64);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      compiled = WebAssembly.compile(bytes);
    }
    return compiled;
  }

  let pageEngine = null;
  function engine() {
    if (!pageEngine) {
      pageEngine = compiledModule().then(dogpopCalls.instance);
    }
    return pageEngine;
  }

  function report(e, kind, format, date) {
    const call = kind === 'zone' ? e._dogpop_web_fit_report : e._dogpop_web_plan_report;
    return dogpopCalls.withStrings(e, [format, date], (f, d) => dogpopCalls.answer(e, call(f, d)));
  }

  // "2026-12-25 14:10 UTC", as the command dates its HTML reports.
  function reportDate(now = new Date()) {
    const two = n => String(n).padStart(2, '0');
    return `${now.getUTCFullYear()}-${two(now.getUTCMonth() + 1)}-${two(now.getUTCDate())} ` +
           `${two(now.getUTCHours())}:${two(now.getUTCMinutes())} UTC`;
  }

  // ---- Workers --------------------------------------------------------------
  const workerUrl = URL.createObjectURL(new Blob([engineSource, '\n', callsSource, '\n', workerSource],
                                                 {type: 'text/javascript'}));
  let pool = [];  // idle workers, kept between runs

  function startWorker(module) {
    return new Promise((resolve, reject) => {
      const w = new Worker(workerUrl);
      w.onmessage = ev => ev.data.type === 'started' ? resolve(w) : reject(new Error(ev.data.message));
      w.onerror = ev => reject(new Error(ev.message || 'a worker failed to start'));
      w.postMessage({type: 'start', module});
    });
  }

  class Stopped extends Error {
    constructor() { super('stopped'); this.name = 'Stopped'; }
  }
  // The run going on, from its first step to its last: stopping it before
  // its workers start stops it as they start.
  let current = null;
  function beginRun() {
    if (current) throw new Error('dogpop: another fit or plan is running; stop it first');
    current = {stopped: false, onStop: null,
               stop() { this.stopped = true; if (this.onStop) this.onStop(); }};
    return current;
  }
  async function asRun(work) {
    const run = beginRun();
    try { return await work(run); } catch (e) { throw asError(e); } finally { current = null; }
  }

  // Whatever failed, an Error with a message for the person or script: a
  // module that stopped (out of memory, say) is left for a fresh one.
  function asError(e) {
    if (e instanceof WebAssembly.RuntimeError) {
      pageEngine = null;
      return new Error(`dogpop: the page's module stopped (${e.message}); the next run starts afresh`);
    }
    return e instanceof Error ? e : new Error(`dogpop: ${String(e)}`);
  }

  function defaultJobs() { return Math.max(1, navigator.hardwareConcurrency || 1); }
  // The workers of a run: the "jobs" option as the module checked it, or one
  // a core, never more than the module allows.
  function workers(reply) { return reply.jobs || Math.min(defaultJobs(), reply.max_jobs); }

  // Runs the tasks over `jobs` workers, each first reading `input`; every
  // result's bytes go to accept(task, bytes) in the order they come back.
  async function runTasks(run, kind, input, tasks, jobs, accept, progress) {
    const module = await compiledModule();
    if (run.stopped) throw new Stopped();
    const wanted = Math.max(1, Math.min(jobs, tasks.length));
    let stopped = false, failure = null;
    const mine = [];
    const done = new Promise((resolve, reject) => {
      let next = 0, finished = 0;
      const fail = e => { if (!failure) { failure = e; reject(e); } };
      run.onStop = () => { stopped = true; fail(new Stopped()); };
      if (tasks.length === 0) { resolve(); return; }
      const give = w => {
        if (stopped || failure || next >= tasks.length) return;
        w.postMessage({type: 'task', task: tasks[next++]});
      };
      const take = w => ev => {
        const m = ev.data;
        if (stopped || failure) return;
        if (m.type === 'failed') { fail(new Error(m.message)); return; }
        if (m.type === 'read') { give(w); give(w); return; }  // one waiting, so none idles
        try { accept(m.task, new Uint8Array(m.bytes)); } catch (e) { fail(asError(e)); return; }
        ++finished;
        if (progress) progress(finished, tasks.length);
        if (finished === tasks.length) resolve(); else give(w);
      };
      const enlist = w => {
        if (stopped || failure) { w.terminate(); return; }
        mine.push(w);
        w.onmessage = take(w);
        w.onerror = ev => fail(new Error(ev.message || 'a worker failed'));
        w.postMessage({type: 'read', kind, ...input});
      };
      while (mine.length < wanted && pool.length) enlist(pool.pop());
      for (let i = mine.length; i < wanted; ++i) startWorker(module).then(enlist, fail);
    });
    try {
      await done;
      pool.push(...mine);  // idle again, ready for the next run
    } catch (e) {
      mine.forEach(w => w.terminate());  // a stopped worker may be mid-fit
      throw e;
    } finally {
      run.onStop = null;
    }
  }

  function withCopy(e, bytes, call) {
    const at = e._malloc(bytes.length);
    e.HEAPU8.set(bytes, at);
    try { dogpopCalls.answer(e, call(at)); } finally { e._free(at); }
  }

  function badInput(reply) {
    const error = new Error(reply.messages.join('\n'));
    error.name = 'BadInput';
    error.lines = reply.messages;
    return error;
  }

  function encoded(data) {
    if (typeof data === 'string') return new TextEncoder().encode(data);
    if (data instanceof ArrayBuffer) return new Uint8Array(data);
    if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    throw new TypeError('the survey file is a string, an ArrayBuffer or a Uint8Array');
  }

  // A fit of every zone; `html` adds the fits with profile curves that the
  // HTML report draws, which go first: onPageReport(html, messages) gets
  // the report as soon as they are back, while the fits for the CSV and
  // JSON go on. Resolves to {messages, zones, report(format)}.
  function fitRun(data, options = {}, {html = false, name = 'survey.csv', progress, onPageReport} = {}) {
    return asRun(run => fitZones(run, data, options, {html, name, progress, onPageReport}));
  }
  async function fitZones(run, data, options, {html, name, progress, onPageReport}) {
    const e = await engine();
    const input = {bytes: encoded(data), options: String(JSON.stringify(options)), name};
    const reply = dogpopCalls.read(e, 'zone', input);
    if (!reply.ok) throw badInput(reply);
    const tasks = [];
    for (const curves of html ? [true, false] : [false]) {
      for (let i = 0; i < reply.count; ++i) tasks.push({kind: 'zone', index: i, curves});
    }
    const jobs = workers(reply);
    let pageReport = null, curvesBack = 0;
    await runTasks(run, 'zone', input, tasks, jobs, (task, bytes) => {
      withCopy(e, bytes, at => e._dogpop_web_add_zone_analysis(task.index, task.curves ? 1 : 0, at));
      if (task.curves && ++curvesBack === reply.count) {
        pageReport = report(e, 'zone', 'html', reportDate());
        if (onPageReport) onPageReport(pageReport, reply.messages);
      }
    }, progress);
    const date = reportDate();
    return {messages: reply.messages, zones: reply.count,
            report: format => format === 'html' && pageReport ? pageReport : report(e, 'zone', format, date)};
  }

  function planRun(text, options = {}, {name = 'design.toml', progress} = {}) {
    return asRun(run => planReplicates(run, text, options, name, progress));
  }
  async function planReplicates(run, text, options, name, progress) {
    const e = await engine();
    const input = {text: String(text), options: String(JSON.stringify(options)), name};
    const reply = dogpopCalls.read(e, 'plan', input);
    if (!reply.ok) throw badInput(reply);
    const tasks = Array.from({length: reply.count}, (_, i) => ({kind: 'plan', index: i}));
    const jobs = workers(reply);
    await runTasks(run, 'plan', input, tasks, jobs, (task, bytes) => withCopy(e, bytes, at =>
      e._dogpop_web_add_replicate(task.index, at)), progress);
    const date = reportDate();
    return {messages: reply.messages, report: format => report(e, 'plan', format, date)};
  }

  function busy() { return current !== null; }

  window.dogpop = {
    // Resolves to the object `dogpop fit --json` prints for the same file
    // and options (keys are the command's long option names, plus "jobs").
    async fit(csvText, options = {}) {
      const run = await fitRun(csvText, options);
      return JSON.parse(run.report('json'));
    },
    // Resolves to the object `dogpop plan --json` prints for the same design
    // file and options ("replicates", "seed", "jobs").
    async plan(designTomlText, options = {}) {
      const run = await planRun(designTomlText, options);
      return JSON.parse(run.report('json'));
    },
    stop() { if (current) current.stop(); },
    version: '@VERSION@',
  };

  // ---- The forms ------------------------------------------------------------
  const downloads = [];  // object URLs to let go of with the next run
  // The report's own page prints on its own, laid out for A4 as the
  // command's file is.
  function offer(container, files, holder) {
    downloads.splice(0).forEach(u => URL.revokeObjectURL(u));
    container.replaceChildren();
    const print = document.createElement('button');
    print.type = 'button';
    print.textContent = 'Print the report';
    print.addEventListener('click', () => {
      const frame = holder.querySelector('iframe');
      if (frame) frame.contentWindow.print();
    });
    for (const f of files) {
      const url = URL.createObjectURL(new Blob([f.text], {type: f.type}));
      downloads.push(url);
      const a = document.createElement('a');
      a.href = url;
      a.download = f.name;
      a.textContent = f.label;
      a.className = 'button';
      a.dataset.format = f.format;
      container.append(a);
    }
    container.append(print);
  }

  function showMessages(box, lines, isError) {
    box.replaceChildren(...lines.map(line => {
      const li = document.createElement('li');
      li.textContent = line;
      return li;
    }));
    box.hidden = lines.length === 0;
    box.classList.toggle('error', !!isError);
  }

  // The report as its own document inside the page, as tall as its content;
  // its links to its own sections scroll the page to them.
  function showReport(holder, html, title) {
    const frame = document.createElement('iframe');
    frame.title = title;
    frame.setAttribute('sandbox', 'allow-same-origin allow-modals');
    frame.srcdoc = html;
    holder.replaceChildren(frame);
    return new Promise(resolve => {
      frame.addEventListener('load', () => {
        const doc = frame.contentDocument;
        // The frame's own border comes on top of its content's height.
        const fit = () => {
          const border = frame.offsetHeight - frame.clientHeight;
          frame.style.height = doc.documentElement.scrollHeight + border + 'px';
        };
        fit();
        new ResizeObserver(fit).observe(doc.documentElement);
        doc.addEventListener('click', ev => {
          const a = ev.target.closest && ev.target.closest('a[href^="#"]');
          if (!a) return;
          const target = doc.getElementById(decodeURIComponent(a.getAttribute('href').slice(1)));
          if (!target) return;
          ev.preventDefault();
          const top = frame.getBoundingClientRect().top + target.getBoundingClientRect().top;
          window.scrollBy({top, behavior: 'smooth'});
        });
        holder.dataset.ready = 'true';
        resolve(frame);
      }, {once: true});
    });
  }

  // What a run ends with, brought to the top of the screen: on a phone the
  // form above would otherwise hide that anything happened. The notes come
  // first when there are any, as they say what the report left out.
  // Brought again once the run's progress bar above it is hidden, unless the
  // reader has scrolled away meanwhile (a browser without scroll anchoring
  // would otherwise leave it a bar's height too high).
  const kViewMargin = 8;  // CSS pixels above what is brought into view, so its edge shows
  let broughtTo = null;
  function bringIntoView(messages, holder) {
    const shown = messages.hidden ? holder : messages;
    window.scrollTo(0, Math.max(0, shown.getBoundingClientRect().top + window.scrollY - kViewMargin));
    broughtTo = window.scrollY;
  }
  function keepInView(messages, holder) {
    if (broughtTo !== null && window.scrollY === broughtTo) bringIntoView(messages, holder);
    broughtTo = null;
  }

  function progressShown(bar, label, unit) {
    return (done, total) => {
      bar.max = total;
      bar.value = done;
      label.textContent = `${done} of ${total} ${unit}`;
    };
  }

  // The number fields' ranges from the module's table of options: a field's
  // min and max, and the range its label says, are the ones the module
  // checks (the command's too, but for the page's fewer workers), and a
  // field that starts filled starts with the command's default.
  function showLimits(e) {
    const limits = JSON.parse(dogpopCalls.answer(e, e._dogpop_web_option_limits()));
    // Each form's own: the fit's replicates are the calibrated intervals', the plan's its designs'.
    const of = el => limits[el.closest('#plan-form') ? 'plan' : 'fit'];
    for (const f of document.querySelectorAll('[data-option]')) {
      const l = of(f)[f.dataset.option];
      if (l) { f.min = l.min; f.max = l.max; }
      if (l && 'default' in l) f.value = l.default;
    }
    for (const s of document.querySelectorAll('[data-range]')) {
      const l = of(s)[s.dataset.range];
      if (l) s.textContent = `${s.dataset.before || ''}${l.min} to ${l.max}${s.dataset.after || ''}`;
    }
  }

  function baseName(name) { return name.replace(/\.[^.]*$/, '') || 'dogpop'; }

  // Fit form.
  const fitForm = $('fit-form');
  const surveyInput = $('survey-file');
  const dropZone = $('drop-zone');
  let surveyFile = null;  // {name, bytes}

  async function takeSurveyFile(file) {
    surveyFile = {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())};
    $('survey-name').textContent = file.name;
    $('fit-run').disabled = false;
  }
  surveyInput.addEventListener('change', () => {
    if (surveyInput.files.length) takeSurveyFile(surveyInput.files[0]).then(() => fitForm.requestSubmit());
  });
  dropZone.addEventListener('dragover', ev => { ev.preventDefault(); dropZone.classList.add('over'); });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('over'));
  dropZone.addEventListener('drop', ev => {
    ev.preventDefault();
    dropZone.classList.remove('over');
    if (ev.dataTransfer.files.length) {
      takeSurveyFile(ev.dataTransfer.files[0]).then(() => fitForm.requestSubmit());
    }
  });
  $('use-example').addEventListener('click', () => {
    surveyFile = {name: 'survey_zones.csv', bytes: new TextEncoder().encode($('example-csv').textContent.replace(/^\n/, ''))};
    $('survey-name').textContent = surveyFile.name + ' (the example)';
    $('fit-run').disabled = false;
    fitForm.requestSubmit();
  });

  let settingsFile = null;  // {name, text}
  $('settings-file').addEventListener('change', async ev => {
    const f = ev.target.files[0];
    settingsFile = f ? {name: f.name, text: await f.text()} : null;
  });

  function fitOptions() {
    const options = {'coverage-target': Number($('coverage-target').value)};
    if ($('intervals').value === 'none') options['no-intervals'] = true;
    if ($('intervals').value === 'calibrated') options.intervals = 'calibrated';
    if ($('model').value !== '') options.model = $('model').value;
    for (const id of ['mark-retention', 'marked-sighting-ratio']) {
      if ($(id).value.trim() !== '') options[id] = Number($(id).value);
    }
    if ($('sensitivity').checked) options.sensitivity = true;
    const fixes = [];
    for (const input of fitForm.querySelectorAll('input[data-fix]')) {
      if (input.value.trim() !== '') fixes.push(`${input.dataset.fix}=${input.value.trim()}`);
    }
    if (fixes.length) options.fix = fixes;
    if (settingsFile) {
      options.settings = settingsFile.text;
      options['settings-name'] = settingsFile.name;
    }
    // Left empty, the analysis layer's default.
    if (options.intervals === 'calibrated' && $('replicates').value.trim() !== '') {
      options.replicates = Number($('replicates').value);
    }
    const jobs = Number($('fit-jobs').value);
    if (Number.isInteger(jobs) && jobs > 0) options.jobs = jobs;
    return options;
  }

  function running(form, on) {
    form.querySelector('.run').disabled = on;
    form.querySelector('.stop').hidden = !on;
    form.querySelector('.progress').hidden = !on;
  }

  fitForm.addEventListener('submit', async ev => {
    ev.preventDefault();
    if (!surveyFile || busy()) return;
    const holder = $('report');
    const messages = $('fit-messages');
    holder.dataset.ready = 'false';
    holder.replaceChildren();
    $('fit-downloads').replaceChildren();
    $('fit-downloads').dataset.ready = 'false';
    showMessages(messages, [], false);
    running(fitForm, true);
    let shown = null;
    try {
      const run = await fitRun(surveyFile.bytes, fitOptions(), {
        html: true, name: surveyFile.name,
        progress: progressShown($('fit-progress'), $('fit-progress-text'), 'fits'),
        onPageReport(html, said) {
          showMessages(messages, said, false);
          shown = showReport(holder, html, 'Fit report').then(frame => {
            bringIntoView(messages, holder);
            return frame;
          });
        },
      });
      const base = baseName(surveyFile.name);
      const html = run.report('html');
      offer($('fit-downloads'), [
        {format: 'html', name: `${base}-report.html`, label: 'Download the report (HTML)', type: 'text/html', text: html},
        {format: 'csv', name: `${base}-results.csv`, label: 'Download the results (CSV)', type: 'text/csv', text: run.report('csv')},
        {format: 'json', name: `${base}-results.json`, label: 'Download the results (JSON)', type: 'application/json', text: run.report('json')},
      ], holder);
      await shown;
      $('fit-downloads').dataset.ready = 'true';
    } catch (e) {
      showMessages(messages, e.name === 'Stopped' ? ['Stopped: nothing was fitted to the end.']
                              : e.lines || [e.message || String(e)], e.name !== 'Stopped');
      holder.replaceChildren();
      bringIntoView(messages, holder);
      holder.dataset.ready = 'failed';
    } finally {
      running(fitForm, false);
      keepInView(messages, holder);
    }
  });
  $('fit-stop').addEventListener('click', () => window.dogpop.stop());

  // Plan form: the fields write the design file's text; a loaded file fills
  // the fields from its text as far as they go.
  const planForm = $('plan-form');
  const designText = $('design-text');
  const field = name => planForm.querySelector(`[data-key="${name}"]`);

  // A loaded design file fills the fields, read by the module's TOML reader,
  // the one `dogpop plan` reads it with (escapes, '#' inside strings, lists
  // over several lines, any TOML); a field the file gives no value is
  // emptied. The entries the form has no field for (pseen_spread, intervals,
  // model, or a key the plan will refuse) are kept as the module wrote them
  // back, so the design the fields write plans as the file with their edits.
  // A file that is no TOML leaves them: the plan says what is wrong.
  let designReads = 0;
  let keptEntries = [];  // [key, table header, TOML line]
  async function fieldsFromDesign(text, name) {
    const e = await engine();
    const reply = JSON.parse(dogpopCalls.withStrings(e, [text, name], (t, n) =>
      dogpopCalls.answer(e, e._dogpop_web_design_values(t, n))));
    if (reply.ok) {
      for (const f of planForm.querySelectorAll('[data-key]')) {
        const v = reply.values[f.dataset.key];
        f.value = v ? v.join(', ') : '';
      }
      keptEntries = reply.entries.filter(([key]) => !field(key));
    }
    planForm.dataset.designReads = String(++designReads);
  }
  // A TOML basic string: JSON's escapes are TOML's, and DEL, which JSON
  // leaves as it is, TOML allows only escaped.
  function tomlString(v) { return JSON.stringify(v).replace(/\x7f/g, '\\u007f'); }
  function designFromFields() {
    const value = name => field(name).value.trim();
    const sections = new Map([['', []]]);  // header -> lines; the top's first
    const put = (section, line) => {
      if (!sections.has(section)) sections.set(section, []);
      sections.get(section).push(line);
    };
    for (const f of planForm.querySelectorAll('[data-key]')) {
      const v = value(f.dataset.key);
      if (v === '') continue;
      const shown = f.dataset.kind === 'list' ? `[${v.split(/[\s,;]+/).filter(Boolean).join(', ')}]`
                  : f.dataset.kind === 'text' ? tomlString(v) : v;
      const [section, key] = f.dataset.key.split('.');
      put(section, `${key} = ${shown}`);
    }
    for (const [, section, line] of keptEntries) put(section, line);
    const blocks = [...sections].filter(([, lines]) => lines.length)
      .map(([section, lines]) => (section ? [`[${section}]`, ...lines] : lines).join('\n'));
    return blocks.join('\n\n') + '\n';
  }
  planForm.addEventListener('input', ev => {
    if (ev.target.dataset.key) designText.value = designFromFields();
  });
  $('design-file').addEventListener('change', async ev => {
    const f = ev.target.files[0];
    if (!f) return;
    designText.value = await f.text();
    designText.dataset.name = f.name;
    await fieldsFromDesign(designText.value, f.name);
  });
  $('design-download').addEventListener('click', () => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([designText.value], {type: 'application/toml'}));
    a.download = designText.dataset.name || 'plan_design.toml';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  });

  planForm.addEventListener('submit', async ev => {
    ev.preventDefault();
    if (busy()) return;
    const holder = $('plan-report');
    const messages = $('plan-messages');
    holder.dataset.ready = 'false';
    holder.replaceChildren();
    $('plan-downloads').replaceChildren();
    showMessages(messages, [], false);
    running(planForm, true);
    const options = {};
    const jobs = Number($('plan-jobs').value);
    if (Number.isInteger(jobs) && jobs > 0) options.jobs = jobs;
    const name = designText.dataset.name || 'plan_design.toml';
    try {
      const run = await planRun(designText.value, options, {
        name, progress: progressShown($('plan-progress'), $('plan-progress-text'), 'simulated zones'),
      });
      const base = baseName(name);
      const html = run.report('html');
      offer($('plan-downloads'), [
        {format: 'html', name: `${base}-plan.html`, label: 'Download the plan (HTML)', type: 'text/html', text: html},
        {format: 'csv', name: `${base}-plan.csv`, label: 'Download the plan (CSV)', type: 'text/csv', text: run.report('csv')},
        {format: 'json', name: `${base}-plan.json`, label: 'Download the plan (JSON)', type: 'application/json', text: run.report('json')},
      ], holder);
      await showReport(holder, html, 'Plan report');
      bringIntoView(messages, holder);
    } catch (e) {
      showMessages(messages, e.name === 'Stopped' ? ['Stopped: the plan was not finished.']
                              : e.lines || [e.message || String(e)], e.name !== 'Stopped');
      bringIntoView(messages, holder);
      holder.dataset.ready = 'failed';
    } finally {
      running(planForm, false);
      keepInView(messages, holder);
    }
  });
  $('plan-stop').addEventListener('click', () => window.dogpop.stop());

  // The template to fill in, as the command reads it.
  $('template-download').addEventListener('click', ev => {
    ev.preventDefault();
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([$('template-csv').textContent.replace(/^\n/, '')], {type: 'text/csv'}));
    a.download = 'survey_template.csv';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  });

  // The guide alone on paper.
  $('print-guide').addEventListener('click', () => {
    document.body.classList.add('print-guide');
    window.print();
  });
  window.addEventListener('afterprint', () => document.body.classList.remove('print-guide'));

  designText.value = $('example-design').textContent.replace(/^\n/, '');
  $('fit-jobs').placeholder = String(defaultJobs());
  $('plan-jobs').placeholder = String(defaultJobs());
  // Ready once the module has given the fields' ranges and the example
  // design's values (or could not: a run then says why).
  engine().then(e => { showLimits(e); return fieldsFromDesign(designText.value, 'plan_design.toml'); })
    .catch(() => {})
    .finally(() => { document.body.dataset.ready = 'true'; });
})();
