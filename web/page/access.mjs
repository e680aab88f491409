// What the page owes its users beyond the window's images: the pages as text for assistive
// technology, every action of the window from the keyboard, dialogs kept modal, and the images
// painted again when the screen's resolution or the window's scale changes. The module says what
// each text is and where each choice presses; this only puts it in the page.
const $ = (id) => document.getElementById(id);

// --- the pages as text and as choices ---

// Buttons in `container` for `choices`, each over its place on the image; buttons are kept and
// renamed in place, so the focus stays where it was.
function ShowChoices(container, choices) {
  if (!Changed(container, choices)) return;
  const buttons = [...container.children];
  choices.forEach((choice, i) => {
    let button = buttons[i];
    if (!button) {
      button = document.createElement('button');
      button.type = 'button';
      container.append(button);
    }
    if (button.textContent !== choice.name) button.textContent = choice.name;
    Object.assign(button.style, {
      left: `${choice.left}px`, top: `${choice.top}px`,
      width: `${choice.width}px`, height: `${choice.height}px`,
    });
    button.dataset.x = String(choice.x);
    button.dataset.y = String(choice.y);
  });
  for (const extra of buttons.slice(choices.length)) extra.remove();
}

// What each container was last given, so that an unchanged text is not written again (each write
// costs the browser a new style and layout before its next frame).
const shown = new WeakMap();
function Changed(container, value) {
  const key = JSON.stringify(value);
  if (shown.get(container) === key) return false;
  shown.set(container, key);
  return true;
}

function Paragraphs(container, lines) {
  if (!Changed(container, lines)) return;
  container.replaceChildren(...lines.map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }));
}

function Table(table, caption, rows) {
  if (!Changed(table, [caption, rows])) return;
  table.hidden = rows.length === 0;
  if (rows.length === 0) {
    table.replaceChildren();
    return;
  }
  const cells = (row, tag) => {
    const tr = document.createElement('tr');
    for (const text of row) {
      const cell = document.createElement(tag);
      if (tag === 'th') cell.scope = 'col';
      cell.textContent = text;
      tr.append(cell);
    }
    return tr;
  };
  const head = document.createElement('thead');
  head.append(cells(rows[0], 'th'));
  const body = document.createElement('tbody');
  body.append(...rows.slice(1).map((row) => cells(row, 'td')));
  const title = document.createElement('caption');
  title.textContent = caption;
  table.replaceChildren(title, head, body);
}

// The page as the module describes it now: the caption, the page's heading and texts, the data
// pages' table, the design's values (said again by screen readers when they change) and the
// choices of the bar and of the content area.
export function ShowPageText(page) {
  const text = page.pageText();
  const set = (id, value) => {
    if ($(id).textContent !== value) $(id).textContent = value;
  };
  set('page-caption', document.title);
  set('page-heading', text.heading);
  Paragraphs($('page-lines'), text.lines);
  Table($('page-table'), text.heading, text.table);
  set('page-values', text.values);
  ShowChoices($('page-choices'), text.choices);
  ShowChoices($('bar-choices'), text.bar);
  if ($('bar-choices').hidden) {
    $('bar-choices').hidden = false;
    // A narrow screen shows the bar as wide as its words.
    self.timer555FitWidth?.();
  }
  return text;
}

// Once a design is calculated, the Vout panel is a button that opens the Simulation view; its
// hint `tooltip` is also shown as text while it has the keyboard's focus, and always on a touch
// screen, where nothing hovers.
export function ShowVoutButton(simulable, tooltip) {
  const vout = $('vout');
  const hint = $('vout-hint');
  if (hint.textContent !== tooltip) hint.textContent = tooltip;
  if (vout.hasAttribute('tabindex') === simulable) return;
  if (simulable) {
    vout.setAttribute('role', 'button');
    vout.tabIndex = 0;
    vout.setAttribute('aria-label', 'Simulate this design');
    vout.removeAttribute('aria-hidden');
  } else {
    vout.removeAttribute('role');
    vout.removeAttribute('tabindex');
    vout.removeAttribute('aria-label');
    vout.setAttribute('aria-hidden', 'true');
  }
}

// --- the keyboard ---

// The arrow keys, Home and End move among a group's buttons.
function ArrowKeys(container) {
  container.addEventListener('keydown', (event) => {
    const buttons = [...container.querySelectorAll('button')];
    const at = buttons.indexOf(document.activeElement);
    if (at < 0) return;
    const to = { ArrowDown: at + 1, ArrowRight: at + 1, ArrowUp: at - 1, ArrowLeft: at - 1,
                 Home: 0, End: buttons.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    buttons[(to + buttons.length) % buttons.length].focus();
  });
}

// Enter and Space press an image that acts as a button.
function PressKeys(element) {
  element.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    element.click();
  });
}

// After a choice opened another page: the focus on its first choice, else on the input panel's
// first field, else where it is (a word of the bar), else, when the choice pressed has gone, on
// the page itself.
function FocusNewPage(before, after) {
  if (before === after) return;
  const first = $('page-choices').querySelector('button');
  if (first) first.focus();
  else if (!$('gb1').hidden) $('field1').focus();
  else if (!document.activeElement || document.activeElement === document.body) $('page').focus();
}

// The bar's words, the content area's choices, Calculate, the arrows and the Vout panel from the
// keyboard; `forward(action)` hands an event to the session and resolves once it is shown.
export function WireKeyboard(shell, forward) {
  const page = shell.page;
  const heading = () => $('page-heading').textContent;
  const choose = (container, press) => {
    container.addEventListener('click', async (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      const before = heading();
      await forward(() => press(Number(button.dataset.x), Number(button.dataset.y)));
      FocusNewPage(before, heading());
    });
    ArrowKeys(container);
  };
  choose($('bar-choices'), (x) => page.barMouseDown(x));
  choose($('page-choices'), (x, y) => page.contentPress(x, y));
  PressKeys($('calculate'));
  PressKeys($('vout'));
  $('arrow-up').addEventListener('click', () => forward(() => page.arrowsStep(true)));
  $('arrow-down').addEventListener('click', () => forward(() => page.arrowsStep(false)));
}

// --- dialogs ---

// While `dialog` is open, everything else in the page is inert and Tab goes round the dialog's
// own controls; gives the function that ends it. Dialogs may stack (a message over the value
// dialog): each restores what it found.
export function HoldFocusIn(dialog) {
  const others = [...$('timer555').children, $('sim-view'), document.querySelector('footer')]
    .filter((element) => element && !element.hidden && element !== dialog &&
                       !element.contains(dialog));
  const was = others.map((element) => element.inert);
  for (const element of others) element.inert = true;
  const tab = (event) => {
    if (event.key !== 'Tab') return;
    const controls = [...dialog.querySelectorAll('input, button')].filter((c) => !c.disabled);
    if (controls.length === 0) return;
    const at = controls.indexOf(document.activeElement);
    const next = event.shiftKey ? (at <= 0 ? controls.length - 1 : at - 1)
                                : (at < 0 || at === controls.length - 1 ? 0 : at + 1);
    event.preventDefault();
    controls[next].focus();
  };
  dialog.addEventListener('keydown', tab);
  return () => {
    dialog.removeEventListener('keydown', tab);
    others.forEach((element, i) => (element.inert = was[i]));
  };
}

export function ShowTermsText(page) {
  Paragraphs($('terms-lines'), page.termsText());
}

// --- any screen ---

// The device pixels per canvas pixel of the content area, the input panel (with the dialogs) and
// the bar, for this screen and the window's scales.
// The device pixels per CSS pixel of this screen, for images shown at their CSS size (never less
// than one device pixel per image pixel).
export function DeviceRatio() {
  return Math.max(1, window.devicePixelRatio || 1);
}

// A pinch zoom paints the images for the device pixels they are shown at, in half steps (each
// step one repaint while the fingers move), up to kMostZoomedRatio device pixels per CSS pixel;
// and never beyond kMostRatio device pixels per window pixel, so that no canvas of the window
// (650 x 350 window pixels) holds more than 5200 x 2800 device pixels.
const kMostZoomedRatio = 4;
const kMostRatio = 8;

function ZoomedRatio(device, zoom) {
  if (!(zoom > 1)) return device;
  return Math.max(device, Math.min(kMostZoomedRatio, Math.ceil(device * zoom * 2) / 2));
}

export function Ratios() {
  const device = DeviceRatio();
  const zoomed = ZoomedRatio(device, self.visualViewport?.scale ?? 1);
  const scales = self.timer555Scales ?? { content: 1, panel: 1, bar: 1 };
  return [scales.content, scales.panel, scales.bar].map((scale) =>
    Math.max(1, device * scale, Math.min(kMostRatio, zoomed * scale)));
}

// Paints the window again whenever its ratios change: a zoom, a pinch zoom, a move to another
// screen, a turn of the phone. `repaint(ratios)` hands the new ratios to the module and shows its
// images.
export function WatchResolution(shell, ratios, repaint) {
  let shown = ratios;
  const check = () => {
    const now = Ratios();
    if (now.every((ratio, i) => ratio === shown[i])) return;
    shown = now;
    shell.forward(() => repaint(now));
  };
  OnResolutionChange(() => {
    self.timer555FitWidth?.();
    check();
  });
  addEventListener('timer555-scales', check);
  // The scales may have changed since the module's canvases were made (the bar's words known).
  check();
  // A zoom also resizes the page; some changes of the device's ratio come only as a resize; a
  // pinch zoom resizes the visual viewport only.
  addEventListener('resize', check);
  self.visualViewport?.addEventListener('resize', check);
}

// Calls `changed` after every change of the screen's device pixel ratio: a zoom, a move to
// another screen.
export function OnResolutionChange(changed) {
  let query = null;
  const watch = () => {
    query?.removeEventListener('change', react);
    query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', react);
  };
  function react() {
    changed();
    watch();
  }
  watch();
}
