// The page's shell over the window's session in the WebAssembly module: it forwards clicks, keys
// and typed texts to the session and shows what the session says (caption, input panel, fields,
// pointer shape, messages, dialogs) with the images the core paints.
import createTimer555 from './timer555.mjs';
import { Glyphs } from './glyphs.mjs';
import { SimulationView } from './simulation.mjs';
import { Links } from './link.mjs';
import { HoldFocusIn, Ratios, ShowPageText, ShowTermsText, ShowVoutButton, WatchResolution,
         WireKeyboard } from './access.mjs';

// The page's elements by id, each looked up once.
const elements = new Map();
const $ = (id) => {
  let element = elements.get(id);
  if (!element) {
    element = document.getElementById(id);
    if (element) elements.set(id, element);
  }
  return element;
};
const root = document.documentElement;

// The terms' text panel, in window pixels.
const kTermsText = { width: 403, height: 243 };
const kTermsKey = 'timer555-terms-accepted';

// The faces the core draws in, loaded before the first paint (a face that fails to load is left
// to the stand-ins).
async function LoadFaces() {
  if (!document.fonts) return;
  const faces = ['16px "Comic Neue"', 'bold 16px "Comic Neue"', '16px "osifont"'];
  await Promise.all(faces.map((face) => document.fonts.load(face).catch(() => [])));
  await document.fonts.ready;
}

// The terms marker in the page's local storage.
const marker = {
  present() {
    try {
      return localStorage.getItem(kTermsKey) !== null;
    } catch {
      return false;
    }
  },
  keep() {
    try {
      localStorage.setItem(kTermsKey, `Terms accepted on ${new Date().toISOString()}`);
      return '';
    } catch (error) {
      return `in the browser's local storage (${error.message})`;
    }
  },
};

class Shell {
  constructor(module) {
    this.module = module;
    // The content area's, the input panel's and the bar's ratios (each its own on a narrow
    // screen).
    this.ratios = Ratios();
    this.ratio = this.ratios[0];
    this.glyphs = new Glyphs(module.faceSubstitutes());
    this.simulateTooltip = module.simulateTooltip();  // the Vout panel's, once it simulates
    this.page = new module.Page(this.glyphs, ...this.ratios);
    this.closed = false;
    this.busy = Promise.resolve();
    this.sizes = new Map();  // canvas name -> {width, height} as last shown
    this.contexts = new Map();  // canvas element -> its 2D context
    this.images = new Map();  // canvas element -> its ImageData on the module's memory
  }

  // The size of canvas `name` in window pixels, as last shown.
  size(name) {
    return this.sizes.get(name) ?? this.page.size(name);
  }

  // --- the core's images ---

  // Shows canvas `name` of the module on the element `canvas`: its size in window pixels, its
  // buffer in device pixels.
  show(name, canvas = $(name)) {
    const frame = this.page.frame(name);
    const width = frame[0];
    const height = frame[1];
    const deviceWidth = frame[2];
    const deviceHeight = frame[3];
    this.sizes.set(name, { width, height });
    const cleared = canvas.width !== deviceWidth || canvas.height !== deviceHeight;
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    const cssWidth = `${width}px`;
    const cssHeight = `${height}px`;
    if (canvas.style.width !== cssWidth || canvas.style.height !== cssHeight) {
      canvas.style.width = cssWidth;
      canvas.style.height = cssHeight;
      screenRects.delete(canvas);
    }
    // Only the pixels changed since the image before, which the canvas holds unless resized.
    const c = cleared ? { left: 0, top: 0, width: deviceWidth, height: deviceHeight }
                      : { left: frame[4], top: frame[5], width: frame[6], height: frame[7] };
    if (c.width > 0 && c.height > 0) {
      let context = this.contexts.get(canvas);
      if (!context) {
        context = canvas.getContext('2d', { alpha: false });
        this.contexts.set(canvas, context);
      }
      context.putImageData(this.image(canvas, frame[8], frame[9], deviceWidth, deviceHeight), 0, 0,
                           c.left, c.top, c.width, c.height);
    }
    root.dataset.paints = String(Number(root.dataset.paints ?? 0) + 1);
  }

  // A canvas's image as the module holds it: a view on the module's memory, not a copy, so the
  // image is handed over at once; made again only when the bytes moved (the memory grew) or the
  // size changed. Every pixel the core paints is opaque: a canvas without alpha takes the image
  // without weighing each pixel by its alpha.
  image(canvas, at, length, width, height) {
    const buffer = this.module.HEAPU8.buffer;
    let image = this.images.get(canvas);
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== at ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(buffer, at, length), width, height);
      this.images.set(canvas, image);
    }
    return image;
  }

  // --- what an event did ---

  // The messages first, one box after the other, then the view and the images, then a dialog or
  // the close.
  async apply(effects) {
    for (const message of effects.messages) await this.message(message);
    if (effects.view) this.showView(effects.view);
    this.showSimulable(effects);
    if (effects.repaintBar) this.show('bar');
    if (effects.repaintContent) this.show('content');
    if (effects.repaintVout) this.show('vout');
    if (effects.repaintContent || effects.repaintVout) ShowPageText(this.page);
    if (effects.open === 'componentValue') await this.componentValue();
    if (effects.open === 'terms') await this.terms();
    if (effects.close) this.close();
    this.links?.follow();
  }

  // Events are handled one after the other: a message box holds the next one back.
  forward(action) {
    if (this.closed) return this.busy;
    // A failed event is reported and the next one still runs.
    this.busy = this.busy
      .then(() => (this.closed ? undefined : this.apply(action())))
      .catch((error) => console.error(error));
    return this.busy;
  }

  // Once a design has been calculated, the Vout panel opens the Simulation view, which follows
  // every change of the design while it is open.
  showSimulable(effects) {
    const simulable = effects.simulable;
    const vout = $('vout');
    vout.classList.toggle('simulable', simulable);
    const title = simulable ? this.simulateTooltip : '';
    if (vout.getAttribute('title') !== title) vout.title = title;
    ShowVoutButton(simulable, title);
    if (effects.designChanged) this.simulation?.designChanged();
  }

  // Writes only what changed: each write to the input panel's elements costs the browser a new
  // style and layout of the window before its next frame.
  showView(view) {
    if (document.title !== view.caption) document.title = view.caption;
    const panel = view.panel;
    const set = (element, property, value) => {
      if (element[property] !== value) element[property] = value;
    };
    const panelWasHidden = $('gb1').hidden;
    for (const id of ['gb1', 'gb2', 'gb3']) set($(id), 'hidden', !panel.visible);
    // A narrow screen lays the panel out under the content area.
    if (panelWasHidden === panel.visible) self.timer555FitWidth?.();
    set($('label1'), 'textContent', panel.label1);
    set($('label4'), 'textContent', panel.unitLabel);
    $('label2').classList.toggle('disabled', !panel.dutyLabelsEnabled);
    $('label3').classList.toggle('disabled', !panel.dutyLabelsEnabled);
    set($('field2'), 'disabled', !panel.dutyEnabled);
    set($('field1'), 'value', view.field1);
    set($('field2'), 'value', view.field2);
    set($('step-c1'), 'checked', view.stepC1);
    set($('step-timer'), 'checked', !view.stepC1);
    const content = $('content');
    content.classList.toggle('pointer-capacitor', view.pointer === 22);
    content.classList.toggle('pointer-resistor', view.pointer === 23);
  }

  // --- the dialogs, in the window ---

  // Shows `dialog` over the window until `settle` resolves; its first control takes the focus.
  async modal(dialog, focus, settle) {
    const before = document.activeElement;
    dialog.hidden = false;
    self.timer555FitWidth?.();
    const release = HoldFocusIn(dialog);
    focus.focus();
    try {
      return await settle;
    } finally {
      release();
      dialog.hidden = true;
      self.timer555FitWidth?.();
      if (before instanceof HTMLElement && !this.closed) before.focus();
    }
  }

  message(text) {
    $('message-text').textContent = text;
    return this.modal($('message'), $('message-ok'), new Promise((resolve) => {
      const ok = $('message-ok');
      const done = () => {
        ok.removeEventListener('click', done);
        $('message').removeEventListener('keydown', escape);
        resolve();
      };
      const escape = (event) => {
        if (event.key === 'Escape') done();
      };
      ok.addEventListener('click', done);
      $('message').addEventListener('keydown', escape);
    }));
  }

  // The component value dialog: OK stores the typed value or shows why not, while the dialog is
  // up; closing it, after OK or without, recomputes the timing.
  async componentValue() {
    const view = this.page.componentValueView();
    $('value-name').textContent = view.name;
    $('value-unit').textContent = view.unit;
    const input = $('value-input');
    input.value = view.valueText;
    await this.modal($('value-dialog'), input, new Promise((resolve) => {
      const form = $('value-dialog').querySelector('form');
      const finish = () => {
        form.removeEventListener('submit', ok);
        $('value-cancel').removeEventListener('click', finish);
        $('value-dialog').removeEventListener('keydown', escape);
        resolve();
      };
      const ok = async (event) => {
        event.preventDefault();
        const effects = this.page.componentValueOk(input.value);
        for (const message of effects.messages) await this.message(message);
        finish();
      };
      const escape = (event) => {
        if (event.key === 'Escape' && $('message').hidden) finish();
      };
      form.addEventListener('submit', ok);
      $('value-cancel').addEventListener('click', finish);
      $('value-dialog').addEventListener('keydown', escape);
    }));
    await this.apply(this.page.componentValueClosed());
  }

  // The first-run terms: agreeing keeps the marker, declining closes the window.
  async terms() {
    this.page.paintTerms(kTermsText.width, kTermsText.height);
    this.show('terms', $('terms-text'));
    ShowTermsText(this.page);
    // Escape closes the dialog, which counts as declining.
    const agreed = await this.modal($('terms'), $('terms-agree'), new Promise((resolve) => {
      $('terms-agree').addEventListener('click', () => resolve(true), { once: true });
      $('terms-decline').addEventListener('click', () => resolve(false), { once: true });
      $('terms').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') resolve(false);
      });
    }));
    await this.apply(this.page.answerTerms(agreed, marker));
  }

  close() {
    this.closed = true;
    for (const element of $('timer555').querySelectorAll('input, button')) element.disabled = true;
    $('closed').hidden = false;
  }
}

// Where each canvas lies on the screen: asked of the browser once, and again after a scroll, a
// resize or a change of the canvas's size, rather than on every pointer event (each asking makes
// the browser lay the page out first).
const screenRects = new Map();
addEventListener('scroll', () => screenRects.clear(), { capture: true, passive: true });
addEventListener('resize', () => screenRects.clear());

// The point of a pointer event in the element's own window pixels, wherever the window is
// scaled.
function PointIn(element, event, width, height) {
  let r = screenRects.get(element);
  if (!r) {
    r = element.getBoundingClientRect();
    screenRects.set(element, r);
  }
  return {
    x: Math.floor(((event.clientX - r.left) * width) / r.width),
    y: Math.floor(((event.clientY - r.top) * height) / r.height),
  };
}

// The numeric edits' key filter from the module: Enter moves on, refused keys type nothing.
function FilterKeys(shell, input, next) {
  input.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    let kind = 'other';
    let text = '';
    if (event.key === 'Enter') kind = 'enter';
    else if (event.key === 'Backspace' || event.key === 'Delete') kind = 'erase';
    else if (event.key.length === 1 && (event.ctrlKey || event.metaKey)) {
      // Copy, cut, paste and the other control keys type their control codes.
      const code = event.key.toUpperCase().charCodeAt(0);
      text = code >= 64 && code < 96 ? String.fromCharCode(code - 64) : event.key;
    } else if (event.key.length === 1 || event.key.length === 2) text = event.key;
    const action = shell.module.numEditKey(kind, text);
    if (action === 'edit') return;
    event.preventDefault();
    if (action === 'focusNext') next()?.focus();
  });
  // Keyboards on screen tell only what they type.
  input.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertText' && event.data !== null &&
        shell.module.numEditKey('other', event.data) === 'refuse') {
      event.preventDefault();
    }
  });
}

function NextIn(controls) {
  return (from) => () => {
    const i = controls.indexOf(from);
    return controls.slice(i + 1).find((c) => !c.disabled && c.offsetParent !== null);
  };
}

// Wires the window's controls to the session; gives the press at a point of the window, in window
// pixels, for the presses made before the window was up.
function Wire(shell) {
  const page = shell.page;
  const forward = (action) => shell.forward(action);

  const pressBar = (x) => forward(() => page.barMouseDown(x));
  // A touch comes without a hover before it: the pointer arrives, then presses.
  const pressContent = (x, y) => forward(() => page.contentPress(x, y));
  $('bar').addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    const size = shell.size('bar');
    pressBar(PointIn($('bar'), event, size.width, size.height).x);
  });
  const content = $('content');
  const contentPoint = (event) => {
    const size = shell.size('content');
    return PointIn(content, event, size.width, size.height);
  };
  content.addEventListener('pointermove', (event) => {
    const { x, y } = contentPoint(event);
    forward(() => page.contentMouseMove(x, y));
  });
  content.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    const { x, y } = contentPoint(event);
    pressContent(x, y);
  });
  $('calculate').addEventListener('click', () => forward(() => page.calculateClick()));
  $('vout').addEventListener('click', () => {
    if (page.simulable()) shell.simulation.show();
  });
  $('arrows').addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    const size = shell.size('arrows');
    const { x } = PointIn($('arrows'), event, size.width, size.height);
    forward(() => page.arrowsMouseDown(x, size.width));
  });
  $('step-c1').addEventListener('change', () => page.chooseStep($('step-c1').checked));
  $('step-timer').addEventListener('change', () => page.chooseStep(!$('step-timer').checked));

  const field1 = $('field1');
  const field2 = $('field2');
  field1.maxLength = shell.module.field1MaxLength;
  field1.addEventListener('input', () => page.fieldChanged(1, field1.value));
  field2.addEventListener('input', () => page.fieldChanged(2, field2.value));
  const panel = NextIn([field1, field2, $('step-c1'), $('step-timer')]);
  FilterKeys(shell, field1, panel(field1));
  FilterKeys(shell, field2, panel(field2));
  FilterKeys(shell, $('value-input'), () => $('value-ok'));
  WireKeyboard(shell, forward);

  return (x, y) => {
    for (const [name, press] of [['bar', pressBar], ['content', pressContent]]) {
      const element = $(name);
      const size = shell.size(name);
      const at = { x: x - element.offsetLeft, y: y - element.offsetTop };
      if (at.x >= 0 && at.y >= 0 && at.x < size.width && at.y < size.height) {
        press(at.x, at.y);
        return;
      }
    }
  };
}

// The input panel's controls where the desktop window puts them.
function PlaceControls(layout) {
  const window555 = $('timer555');
  window555.style.width = `${layout.client.width}px`;
  window555.style.height = `${layout.client.height}px`;
  for (const element of document.querySelectorAll('[data-place]')) {
    const place = layout[element.dataset.place];
    element.style.left = `${place.left}px`;
    element.style.top = `${place.top}px`;
    if (place.width > 0) element.style.width = `${place.width}px`;
    if (place.height > 0) element.style.height = `${place.height}px`;
  }
}

// The images painted again at the resolution of the screen and the window's scale after every
// change of them.
function AnyScreen(shell) {
  const repaint = (ratios) => {
    const effects = shell.page.setRatios(...ratios);
    shell.show('calculate');
    shell.show('arrows');
    if (!$('terms').hidden) shell.show('terms', $('terms-text'));
    return effects;
  };
  WatchResolution(shell, shell.ratios, repaint);
}

// The module, on the WebAssembly the page's head began compiling; or fetched and compiled by the
// module itself when the head could not.
async function CreateModule() {
  const compiled = await self.timer555Wasm;
  if (!compiled) return createTimer555();
  let failed;
  const failure = new Promise((resolve, reject) => (failed = reject));
  const instantiateWasm = (imports, receive) => {
    WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
    return {};
  };
  return Promise.race([createTimer555({ instantiateWasm }), failure]);
}

// What failed, for the message the page shows in place of the window when it cannot start.
class StartFailure extends Error {
  constructor(what, cause) {
    super(`${what} (${cause?.message ?? cause})`);
    this.what = what;
    this.cause = cause;
  }
}

// Resolved once the window is up.
let windowUp;
const up = new Promise((resolve) => (windowUp = resolve));

async function Start() {
  const [module] = await Promise.all([
    CreateModule().catch((error) => {
      // The module's abort adds a note for its own developers.
      const cause = String(error?.message ?? error).replace(/\s*Build with -s ?ASSERTIONS.*$/s, '');
      throw new StartFailure('its WebAssembly module could not be loaded', cause);
    }),
    LoadFaces()]);
  const layout = module.panelLayout();
  PlaceControls(layout);
  // The page's own script fits the window to a narrow screen from the first frame on.
  self.timer555FitWidth?.();
  const shell = new Shell(module);
  shell.simulation = new SimulationView(shell, shell.page);
  const pressWindow = Wire(shell);
  window.timer555Page = {
    textBoxes: (name) => shell.page.textBoxes(name),
    size: (name) => shell.page.size(name),
    view: () => shell.page.view(),
    pageText: () => shell.page.pageText(),
    hitRect: (part) => shell.page.hitRect(part),
    menuPoint: (kind, n) => shell.page.menuPoint(kind, n),
    // The Simulation view: what it shows, in texts and numbers; and the tests' own fault, a
    // line put into the next deck (an unknown part, a missing file).
    simulation: () => shell.page.simulation().view(),
    // How many decks the page has handed to its simulator.
    decksRun: () => shell.simulation?.simulator.next ?? 0,
    // Whether the hand-off module is loaded, and how many saves wait for it.
    handOffReady: () => shell.simulation?.handOff.ready ?? false,
    savesWaiting: () => shell.simulation?.saving.size ?? 0,
    failNextDeck: (line) => {
      shell.simulation.simulator.failNext = String(line);
    },
  };
  // The creation step: the bar and the title page; the input panel's fixed images.
  const { client, vout, calculate, arrows } = layout;
  const created = shell.page.create(client.width, client.height, vout.width, vout.height);
  shell.page.paintCalculateFace(calculate.width, calculate.height);
  shell.page.paintArrows(arrows.width, arrows.height);
  shell.show('calculate');
  shell.show('arrows');
  await shell.apply(created);
  AnyScreen(shell);
  // The window is painted over the first frame's picture, which has served.
  $('first-frame')?.remove();
  // The first showing: the terms, unless agreed to before. Presses made on the first frame are
  // acted on now, in order, unless the terms come first: they were not meant as an answer.
  const presses = self.timer555TakePresses?.() ?? [];
  const first = shell.page.startTerms(marker);
  shell.busy = shell.apply(first);
  if (first.open !== 'terms') for (const { x, y } of presses) pressWindow(x, y);
  root.dataset.ready = '1';
  windowUp();
  // The writer of the schematic and the BOMs, fetched beside the simulator the service worker
  // keeps: a save then finds it there, online or not.
  shell.simulation.handOff.load().catch(() => {});
  await shell.busy;
  // The address's design, once the terms are settled; from then on the address follows the design.
  shell.links = new Links(shell);
  await shell.links.start();
}

// The site's service worker serves the open page the build it was loaded from: a newer build waits
// until the page is loaded again, and the page offers the reload. Once the window is up, the worker
// keeps the simulator and the hand-off module too, so that the Simulation view works offline from
// then on.
async function KeepSite() {
  if (!('serviceWorker' in navigator)) return;
  const registration = await navigator.serviceWorker.register('sw.js');
  const workers = navigator.serviceWorker;
  // A build that replaces the one serving the page; the first one simply serves it.
  const replacing = () => workers.controller !== null;
  let reloading = false;
  const offer = (worker) => {
    if (document.getElementById('new-build')) return;
    const box = document.createElement('div');
    box.id = 'new-build';
    box.setAttribute('role', 'status');
    box.style.cssText = 'position: fixed; left: 8px; bottom: 8px; z-index: 20; padding: 6px 10px;'
      + ' background: #fff; border: 1px solid #888; font: 13px sans-serif;';
    const button = document.createElement('button');
    button.id = 'new-build-reload';
    button.type = 'button';
    button.textContent = 'Reload';
    button.addEventListener('click', () => {
      reloading = true;
      if (worker.state === 'activated' || workers.controller === worker) location.reload();
      else worker.postMessage('take-over');
    });
    box.append('A new version of Timer555 is ready. ', button);
    document.body.append(box);
  };
  const watch = (worker) => {
    if (!worker || !replacing()) return;
    if (worker.state === 'installed') offer(worker);
    else worker.addEventListener('statechange', () => worker.state === 'installed' && offer(worker));
  };
  watch(registration.waiting);
  registration.addEventListener('updatefound', () => watch(registration.installing));
  // The new build in control, as this page asked; another page's asking leaves this one on a
  // build it was not loaded from, which the reload mends too.
  let controller = workers.controller;
  workers.addEventListener('controllerchange', () => {
    const before = controller;
    controller = workers.controller;
    if (reloading) location.reload();
    else if (before) offer(controller);
  });
  await up;
  (await workers.ready).active?.postMessage('keep-simulator');
}

KeepSite().catch(() => {});
Start().catch((error) => {
  const failure = error instanceof StartFailure ? error : new StartFailure('it stopped while starting', error);
  self.timer555Failed(failure.what, failure.cause);
});
