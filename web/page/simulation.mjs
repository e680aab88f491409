// The page's Simulation view: the calculated design simulated by ngspice in a worker of its own.
// The module (SimPage, over the view's session) decides what the view shows and may do, writes the
// decks, reads the runs and keeps the figures, the compensation, the standard parts and the
// spread; this shell forwards the view's events, carries each deck to the worker and its outcome
// back, keeps the time limit, and shows what the module says: its choices with their defaults,
// ranges and steps, its texts, and every enabled flag and tooltip.

import { DeviceRatio, OnResolutionChange } from './access.mjs';

const $ = (id) => document.getElementById(id);

// The worker's answers that ngspice gives for a deck driven by its own control block, which has
// no analysis of its own: they say nothing about the runs.
const kControlNoise = [/^Warning: No job \(tran, ac, op etc\.\) defined:?/,
                       /run simulation not started/];
// How long the simulator may take to load and start (the time limit holds for the runs alone).
const kStartLimit = 60000;

// A run that could not be made because the simulator is not there: `text` is what the view says.
const Unavailable = (text) => ({ status: 'unavailable', output: text, vectors: null });
// The worker's file `name` that did not load.
const NotLoaded = (name) => (navigator.onLine === false
  ? 'The simulator could not be loaded: the network cannot be reached and the simulator has not '
    + 'been kept for use offline yet.'
  : `The simulator could not be loaded: ${name} did not load.`);

// The simulator: a module worker, started with the first deck, ended and started again after a
// fault or a run past its time limit. Decks run one at a time, in the order given.
export class Simulator {
  constructor(onState) {
    this.onState = onState;
    this.worker = null;
    this.next = 0;
    this.queue = Promise.resolve();
    this.current = null;
    // The tests' own fault: a line put into the next deck after its title.
    this.failNext = null;
  }

  // Runs `job` ({ deck, control, timeLimit }) after the runs before it; resolves to
  // { status: 'ok' | 'timedOut' | 'failed' | 'unavailable', output, vectors }.
  run(job) {
    const result = this.queue.then(() => this.runNow(job));
    this.queue = result.catch(() => {});
    return result;
  }

  // Ends the worker, and the run it is doing (which then fails): a cancelled spread.
  stop() {
    this.current?.({ status: 'failed', output: '', vectors: null });
    this.end();
  }

  end() {
    this.worker?.terminate();
    this.worker = null;
  }

  runNow(job) {
    let deck = job.deck;
    if (this.failNext) {
      const lines = deck.split('\n');
      deck = [lines[0], this.failNext, ...lines.slice(1)].join('\n');
      this.failNext = null;
    }
    if (!this.worker) {
      this.worker = new Worker(new URL('./sim-worker.mjs', import.meta.url), { type: 'module' });
      this.loaded = false;
      this.onState('loading');
    }
    const worker = this.worker;
    const id = ++this.next;
    return new Promise((resolve) => {
      let timer = setTimeout(() => finish(Unavailable(
        `The simulator could not be loaded: it did not start within ${kStartLimit / 1000} s.`), true),
                             kStartLimit);
      const finish = (outcome, restart) => {
        clearTimeout(timer);
        worker.removeEventListener('message', listen);
        worker.removeEventListener('error', broken);
        this.current = null;
        if (restart && this.worker === worker) this.end();
        resolve(outcome);
      };
      const listen = (event) => {
        const m = event.data;
        if (m.id !== id) return;
        if (m.type === 'started') {
          this.loaded = true;
          this.onState('running');
          clearTimeout(timer);
          timer = setTimeout(() => finish({ status: 'timedOut', output: '', vectors: null }, true),
                             job.timeLimit);
        } else if (m.type === 'done') {
          const errors = job.control
            ? m.errors.filter((line) => !kControlNoise.some((noise) => noise.test(line)))
            : m.errors;
          // ngspice keeps a circuit it could not read half in place: a run that reported errors
          // leaves a simulator that is started afresh for the next deck.
          finish({ status: 'ok', output: [m.info, ...errors].join('\n'), vectors: m.vectors },
                 errors.some((line) => line.trim() !== ''));
        } else if (m.type === 'fault') {
          finish({ status: 'failed', output: m.errors.join('\n'), vectors: null }, true);
        } else if (m.type === 'unavailable') {
          finish(Unavailable(m.error), true);
        } else if (m.type === 'failed') {
          finish(this.failure(m.error), true);
        }
      };
      const broken = (event) => {
        event.preventDefault?.();
        // A worker that never answered: its own file did not load.
        if (!this.loaded) finish(Unavailable(NotLoaded('sim-worker.mjs')), true);
        else finish(this.failure(`The simulator stopped: ${event.message ?? 'an error'}`), true);
      };
      this.current = (outcome) => finish(outcome, false);
      worker.addEventListener('message', listen);
      worker.addEventListener('error', broken);
      worker.postMessage({ id, deck });
    });
  }

  failure(text) {
    return { status: 'failed', output: `Error: ${text}`, vectors: null };
  }
}

// The writer of the KiCad schematic and the BOMs: a module of its own in handoff/, fetched when a
// save first needs it and once the window is up. One load at a time; a load that failed is tried
// again by the next save. `write(job)` resolves to { text } or { error }, or rejects with the
// reason it could not be loaded.
const kHandOff = new URL('./handoff/handoff.mjs', import.meta.url);
// How long the module may take to arrive and start; a save then says it did not.
const kHandOffLimit = 30000;
const HandOffNotLoaded = (name) => (navigator.onLine === false
  ? 'the network cannot be reached and it has not been kept for use offline yet'
  : `${name} did not load`);

export class HandOffWriter {
  constructor() {
    this.loading = null;
    this.ready = false;
  }

  load() {
    this.loading ??= (async () => {
      const create = (await import(kHandOff.href).catch(() => {
        throw new Error(HandOffNotLoaded('handoff.mjs'));
      })).default;
      let failed;
      const failure = new Promise((resolve, reject) => (failed = reject));
      const late = new Error(`handoff.wasm did not arrive within ${kHandOffLimit / 1000} s`);
      const limit = setTimeout(() => failed(late), kHandOffLimit);
      const module = await Promise.race([create({
        locateFile: (name) => new URL(name, kHandOff).href,
        onAbort: () => failed(new Error(HandOffNotLoaded('handoff.wasm'))),
      }), failure]).catch((error) => {
        throw error === late ? late : new Error(HandOffNotLoaded('handoff.wasm'));
      }).finally(() => clearTimeout(limit));
      this.ready = true;
      return module;
    })().catch((error) => {
      this.loading = null;
      throw error;
    });
    return this.loading;
  }

  async write(job) {
    return (await this.load()).write(job);
  }
}

// A file the browser downloads.
function Download(name, type, text) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The view's choices: the element of each and the name the module knows it by.
const kChoices = [['sim-model', 'model'], ['sim-supply', 'supply'], ['sim-series', 'series'],
                  ['sim-r-tolerance', 'rTolerance'], ['sim-c-tolerance', 'cTolerance'],
                  ['sim-samples', 'samples'], ['sim-distribution', 'distribution'],
                  ['sim-seed', 'seed'], ['sim-accept', 'accept'],
                  ['sim-capacitor', 'capacitor'], ['sim-supply-range', 'supplyRange'],
                  ['sim-coldest', 'coldest'], ['sim-hottest', 'hottest'],
                  ['sim-footprints', 'footprints'], ['sim-bom-format', 'bomFormat']];
// The buttons and the module's flag and tooltip of each.
const kButtons = [['sim-compensate', 'compensate'], ['sim-apply', 'apply'],
                  ['sim-standard', 'standard'], ['sim-standard-apply', 'applyStandard'],
                  ['sim-spread', 'spread'], ['sim-spread-cancel', 'cancelSpread'],
                  ['sim-parts-list', 'saveParts'], ['sim-kicad', 'saveSchematic'],
                  ['sim-film', 'film']];

// A select's entries or a number field's range and step, and its text, as the module has them.
function SetUpChoice(element, choice) {
  if (element.tagName === 'SELECT') {
    element.replaceChildren(...choice.names.map((name) => new Option(name, name)));
    element.value = choice.chosen;
    return;
  }
  if (element.type === 'number') {
    element.min = String(choice.min);
    element.max = String(choice.max);
    element.step = String(choice.step);
  }
  element.value = choice.text;
}

export class SimulationView {
  // `shell` shows the module's canvases and forwards the main window's events; `page` is the
  // module's Page.
  constructor(shell, page) {
    this.shell = shell;
    this.page = page;
    this.sim = page.simulation();
    this.simulator = new Simulator((state) => this.engineState(state));
    this.handOff = new HandOffWriter();
    this.saving = new Set();  // the files whose saves wait for the hand-off module
    this.generation = 0;
    this.loading = false;
    this.open = false;
    this.ratio = null;  // the plot's device pixels per canvas pixel, as last set
    const choices = this.sim.view().choices;
    for (const [id, name] of kChoices) SetUpChoice($(id), choices[name]);
    this.wire();
  }

  wire() {
    $('sim-close').addEventListener('click', () => this.close());
    for (const [id, name] of kChoices) {
      $(id).addEventListener('change',
                             () => this.start(() => this.sim.choose(name, $(id).value)));
    }
    $('sim-compensate').addEventListener('click', () => this.start(() => this.sim.compensate()));
    $('sim-apply').addEventListener('click', () => this.apply(this.sim.apply()));
    $('sim-standard').addEventListener('click', () => this.start(() => this.sim.standardParts()));
    $('sim-film').addEventListener('click', () => this.start(() => this.sim.filmAlternative()));
    $('sim-standard-apply').addEventListener('click', () => this.apply(this.sim.applyStandard()));
    $('sim-spread').addEventListener('click', () => this.start(() => this.sim.spread()));
    $('sim-spread-cancel').addEventListener('click', () => this.start(() => this.sim.cancel()));
    $('sim-parts-list').addEventListener('click', () => this.save(
      () => this.sim.partsListJob(), this.sim.view().partsName, 'text/csv',
      (name) => this.sim.partsListSaved(name)));
    $('sim-kicad').addEventListener('click', () => this.save(
      () => this.sim.schematicJob(), this.sim.view().schematicName,
      'application/x-kicad-schematic', (name) => this.sim.schematicSaved(name)));
    $('sim-waveform').addEventListener('click', () => this.render(this.sim.showWaveform()));
    // The plot painted again for a new width, and at a new resolution after a zoom.
    const repaint = () => {
      if (this.open) this.paint();
    };
    window.addEventListener('resize', repaint);
    OnResolutionChange(repaint);
    // Escape closes the view from within it or from the Vout panel; a dialog open on top has
    // the focus and keeps its own Escape.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape' || !this.open || event.defaultPrevented) return;
      if (!$('sim-view').contains(event.target) && event.target !== $('vout')) return;
      event.preventDefault();
      this.close();
    });
  }

  // A save: the module's job of this moment, written by the hand-off module once it is there and
  // handed to the browser as a download, which the parts text then tells (`saved`). A second
  // click of the same save while the first waits for the module adds no second file.
  save(job, name, type, saved) {
    if (this.saving.has(name)) return;
    const text = job();
    if (!text) {
      this.render(this.sim.view(), false);
      return;
    }
    this.saving.add(name);
    this.handOff.write(text).then((answer) => {
      if (answer.error !== undefined) {
        this.render(this.sim.handOffRefused(answer.error), false);
      } else {
        Download(name, type, answer.text);
        this.render(saved(name), false);
      }
    }, (error) => this.render(this.sim.handOffUnavailable(error.message), false))
      .finally(() => this.saving.delete(name));
  }

  // The Vout panel's click: opens the view on the design of this moment (a second click while
  // it is open only brings it into sight).
  show() {
    const view = $('sim-view');
    const wasOpen = this.open;
    this.open = true;
    view.hidden = false;
    view.scrollIntoView({ block: 'nearest' });
    if (!wasOpen) this.designChanged();
  }

  // A design link's choices ({ model, supply }), taken as the user's would be: the view opens with
  // them, or simulates again with them when it is open.
  takeChoices(choices) {
    const action = () => {
      let view = this.sim.view();
      let replaced = false;
      for (const [id, name] of kChoices) {
        if (!(name in choices)) continue;
        $(id).value = choices[name];
        view = this.sim.choose(name, $(id).value);
        replaced ||= Boolean(view.replaced);
      }
      return { ...view, replaced };
    };
    if (this.open) {
      this.start(action);
    } else {
      action();
      this.show();
    }
  }

  // A batch of a search or a spread may take the simulator for many seconds: when the run it
  // belongs to ends, the worker ends instead of finishing it.
  stopBatches(task) {
    if (task === 'spread' || task === 'standard') this.simulator.stop();
  }

  close() {
    // Nothing runs for a closed view; opening it again simulates the design of that moment.
    this.open = false;
    this.generation++;
    this.stopBatches(this.sim.view().task);
    this.sim.close();
    const view = $('sim-view');
    // The focus in the view goes back to the Vout panel that opened it.
    const focused = view.contains(document.activeElement);
    view.hidden = true;
    if (focused) $('vout').focus();
  }

  // After every action of the main window that may have changed the design.
  designChanged() {
    if (!this.open) return;
    this.start(() => {
      this.page.simulateDesign();
      return { ...this.sim.view(), replaced: true };
    });
  }

  // Forwards an event; when the module ended the run going on or started another, the worker
  // drops what it was doing and the new run is driven.
  start(action) {
    const before = this.sim.view().task;
    const view = action();
    if (!view.replaced) {
      this.render(view, false);
      return;
    }
    this.stopBatches(before);
    const generation = ++this.generation;
    this.render(view);
    this.drive(generation);
  }

  async drive(generation) {
    for (;;) {
      const job = this.sim.nextJob();
      if (!job) {
        // A run may end without another deck: show what it left.
        this.render(this.sim.view());
        break;
      }
      const run = await this.simulator.run(job);
      if (generation !== this.generation) return;
      const v = run.vectors;
      const view = this.sim.take(run.status, run.output, v?.time ?? null, v?.out ?? null,
                                 v?.cap ?? null);
      // What the plot shows (the waveform or the histogram) changes only when a run ends.
      this.render(view, view.task === '');
    }
  }

  // Apply: the module's values stored as the main window's events go.
  apply(values) {
    if (!values) return;
    this.shell.forward(() => this.page.applyResistors(values.r1, values.r2));
  }

  engineState(state) {
    this.loading = state === 'loading';
    // The simulator's state shows in the progress line alone: the plot stays as it was painted.
    this.render(this.sim.view(), false);
  }

  // Shows the view; `plot` false leaves the plot as it is, when nothing it shows has changed.
  render(view, plot = true) {
    const busy = view.task !== '';
    const progress = $('sim-progress');
    const spreading = view.task === 'spread';
    progress.hidden = !(busy && (this.loading || spreading));
    const bar = $('sim-progress-bar');
    if (spreading && !this.loading && view.total > 0) {
      bar.max = view.total;
      bar.value = view.done;
      $('sim-progress-text').textContent = `${view.done} of ${view.total} samples`;
    } else {
      bar.removeAttribute('value');
      $('sim-progress-text').textContent = this.loading ? 'Starting the simulator\u2026' : '';
    }
    $('sim-spread-cancel').hidden = !spreading;
    const body = $('sim-table').tBodies[0];
    body.replaceChildren(...view.rows.map((row) => {
      const tr = document.createElement('tr');
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = row.name;
      tr.append(name);
      for (const text of [row.ideal, row.simulated, row.error]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        tr.append(cell);
      }
      return tr;
    }));
    $('sim-request').textContent = view.request;
    $('sim-status').textContent = view.status;
    $('sim-compensation').textContent = view.compensation;
    $('sim-built').textContent = view.built;
    $('sim-parts').textContent = view.parts;
    for (const [id, name] of kButtons) {
      $(id).disabled = !view[name].enabled;
      $(id).title = view[name].tooltip;
    }
    $('sim-waveform').hidden = !view.histogram;
    $('sim-view').dataset.task = view.task;
    if (plot) this.paint();
  }

  paint() {
    const canvas = $('sim-plot');
    const ratio = DeviceRatio();
    if (ratio !== this.ratio) {
      this.ratio = ratio;
      this.sim.setRatio(ratio);
    }
    const width = Math.max(200, Math.floor($('sim-plot-frame').clientWidth));
    this.sim.paintPlot(width, 300);
    this.shell.show('plot', canvas);
  }
}
