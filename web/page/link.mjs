// Design links: the page's address carries the design the window shows, in its fragment, so that a
// reload, the history, a bookmark or a pasted address shows it again. The module writes and reads
// the links (and refuses a bad one in its own words); this shell only keeps the address in step,
// opens the address's link, and copies or shares it.

const $ = (id) => document.getElementById(id);

export class Links {
  // `shell` forwards events to the module's Page and shows what they did.
  constructor(shell) {
    this.shell = shell;
    this.written = null;  // the fragment as last read or written, without its '#'
    this.opening = false;
  }

  // The link of the design shown, with the Simulation view's choices while it is open.
  current() {
    return this.shell.page.designLink(Boolean(this.shell.simulation?.open));
  }

  // After an event: a design changed by the user is a new entry of the history (`replace`: the
  // design set up from the address itself, or the title page after a refused link, only corrects
  // the entry it is on).
  follow(replace = false) {
    if (this.written === null || (this.opening && !replace)) return;
    const text = this.current();
    if (text === this.written) return;
    this.written = text;
    const url = text ? `#${text}` : `${location.pathname}${location.search}`;
    if (replace) history.replaceState(null, '', url);
    else history.pushState(null, '', url);
    this.showActions(text);
  }

  // Sets up the address's link: at the start and whenever the history or a pasted address moves
  // the page to another one.
  async open() {
    const text = location.hash.replace(/^#/, '');
    if (text === this.written) return;
    const starting = this.written === null;
    this.written = text;
    // An address without a design at the start leaves the window as the presses made on the first
    // frame have left it.
    if (starting && !text) return this.opened();
    this.opening = true;
    performance.mark('timer555-link');
    let simulation = null;
    try {
      await this.shell.forward(() => {
        const effects = this.shell.page.openLink(text);
        simulation = effects.simulation;
        return effects;
      });
      this.showSimulation(simulation);
    } finally {
      this.opening = false;
    }
    performance.measure('timer555-link', 'timer555-link');
    this.opened();
  }

  // The address corrected to the design now shown; the link set up, as the address now holds it,
  // is what the tests and the benchmark wait on.
  opened() {
    this.follow(true);
    this.showActions(this.written);
    document.documentElement.dataset.link = this.written;
  }

  // The Simulation view as the link has it: open with its choices, or closed.
  showSimulation(simulation) {
    const view = this.shell.simulation;
    if (!view) return;
    if (!simulation) {
      if (view.open) view.close();
      return;
    }
    view.takeChoices({ model: simulation.model, supply: String(simulation.vcc) });
  }

  showActions(text) {
    $('copy-link').hidden = !text;
    $('share-link').hidden = !text || typeof navigator.share !== 'function';
  }

  async copy() {
    const status = $('link-status');
    if (!navigator.clipboard) {
      // Pages served without https (but from this machine) have no clipboard.
      status.textContent = 'This browser lets the page copy nothing: the link is in the address bar.';
      return;
    }
    try {
      await navigator.clipboard.writeText(location.href);
      status.textContent = 'Link copied.';
    } catch (error) {
      status.textContent = `The link could not be copied (${error.message}).`;
    }
  }

  async share() {
    try {
      await navigator.share({ title: document.title, url: location.href });
    } catch (error) {
      // The user closing the share sheet is no failure.
      if (error.name !== 'AbortError') {
        $('link-status').textContent = `The link could not be shared (${error.message}).`;
      }
    }
  }

  // Starts following the design once the window is up; opens the address's link.
  start() {
    addEventListener('hashchange', () => this.open());
    addEventListener('popstate', () => this.open());
    // The Simulation view's choices belong to the link while it is open.
    for (const id of ['sim-model', 'sim-supply']) {
      $(id).addEventListener('change', () => this.follow());
    }
    new MutationObserver(() => this.follow())
      .observe($('sim-view'), { attributes: true, attributeFilter: ['hidden'] });
    if (window.timer555Page) window.timer555Page.designFigures = () => this.shell.page.designFigures();
    $('copy-link').addEventListener('click', () => this.copy());
    $('share-link').addEventListener('click', () => this.share());
    return this.open();
  }
}
