// The page's simulator: ngspice in WebAssembly, in a module worker of its own, loaded with the
// first deck. The page posts { id, deck } and hears:
//   { type: 'started', id }        the engine is up and this deck runs now (the time limit starts)
//   { type: 'done', id, vectors, info, errors }   the run ended: vectors { time, out, cap } (each
//                                  a Float64Array, or null where the run saved no such vector),
//                                  what ngspice printed and its error lines
//   { type: 'fault', id, errors }  ngspice ended with a fatal error (its process is gone: the page
//                                  ends this worker and starts another for the next deck)
//   { type: 'failed', id, error }  the engine could not be loaded or started
// The page keeps the time limit and ends a worker that runs past it.

const kEngine = new URL('./engine/eecircuit-engine.mjs', import.meta.url);
// How often a run is looked at for the fatal error that ends ngspice without an answer.
const kFaultPoll = 25;

let engine = null;

// The run going on, and the lines the simulator has printed during it. ngspice reports a fatal
// error as a printed line and then ends its process, which can keep this worker busy for long:
// the line is passed on as it is printed, so the page need not wait for the end.
let running = null;
for (const method of ['log', 'error', 'warn']) {
  const print = console[method].bind(console);
  console[method] = (...args) => {
    print(...args);
    if (!running) return;
    const text = args.join(' ');
    running.printed.push(text);
    if (text.includes('fatal error') && !running.faulted) {
      running.faulted = true;
      self.postMessage({ type: 'fault', id: running.id, errors: running.printed });
    }
  };
}

// The engine's WebAssembly, which its script fetches from beside itself once the script has
// arrived and started: asked for at once instead, so that both files arrive together, and handed
// to the script's own fetch when it asks.
const kEngineWasm = new URL('./engine/spice.wasm', import.meta.url).href;
let engineWasm = null;
const siteFetch = self.fetch.bind(self);
self.fetch = (resource, init) => {
  const url = new URL(String(resource instanceof Request ? resource.url : resource),
                      kEngine).href;
  if (url === kEngineWasm && engineWasm) {
    const early = engineWasm;
    engineWasm = null;
    return early;
  }
  return siteFetch(resource, init);
};

async function Engine() {
  if (!engine) {
    engineWasm = siteFetch(kEngineWasm, { credentials: 'same-origin' });
    // A failed early fetch is the script's own fetch's to report, when it asks.
    engineWasm.catch(() => {});
    engine = (async () => {
      const { Simulation } = await import(kEngine.href);
      const sim = new Simulation();
      await sim.start();
      return sim;
    })();
  }
  return engine;
}

function Vector(result, name) {
  const entry = result?.data?.find((d) => d.name === name);
  return entry ? Float64Array.from(entry.values) : null;
}

// The fatal error ngspice reports before its process ends.
function Fatal(sim) {
  const errors = sim.getError();
  return errors.some((line) => line.includes('fatal error')) ? errors : null;
}

// ngspice stays in this worker for the next deck: the `quit` that ends a control block's batch
// run in a process of its own would end it here, and the run would never answer.
function KeepRunning(deck) {
  if (!/^\.control\b/im.test(deck)) return deck;
  return deck.split('\n').filter((line) => line.trim().toLowerCase() !== 'quit').join('\n');
}

async function Run(id, deck) {
  let sim;
  try {
    sim = await Engine();
  } catch (error) {
    self.postMessage({ type: 'failed', id, error: `The simulator could not start: ${error}` });
    return;
  }
  self.postMessage({ type: 'started', id });
  running = { id, printed: [], faulted: false };
  sim.setNetList(KeepRunning(deck));
  let watch = 0;
  const fault = new Promise((resolve) => {
    watch = setInterval(() => {
      const errors = Fatal(sim);
      if (errors) resolve({ fatal: errors });
    }, kFaultPoll);
  });
  try {
    const result = await Promise.race([sim.runSim(), fault]);
    if (running.faulted) return;
    if (result?.fatal) {
      self.postMessage({ type: 'fault', id, errors: result.fatal });
      return;
    }
    const vectors = {
      time: Vector(result, 'time'),
      out: Vector(result, 'v(out)'),
      cap: Vector(result, 'v(cap)'),
    };
    const transfer = Object.values(vectors).filter((v) => v).map((v) => v.buffer);
    self.postMessage({ type: 'done', id, vectors, info: sim.getInfo(), errors: sim.getError() },
                     transfer);
  } catch (error) {
    if (!running.faulted) {
      self.postMessage({ type: 'fault', id, errors: [...sim.getError(), String(error)] });
    }
  } finally {
    clearInterval(watch);
    running = null;
  }
}

// One deck at a time: the page posts the next one after the answer to the last.
self.addEventListener('message', (event) => {
  const { id, deck } = event.data;
  Run(id, deck);
});
