// The page's glyphs for the core's canvases: texts measured and drawn by the browser's own text
// drawing in the faces the program names, with the stand-ins the desktop uses where a face is
// missing. Laid out as the desktop lays them out: each glyph on a whole canvas pixel, its advance
// rounded, kerning between neighbours rounded, and the cell from the rounded-up ascent and descent.

const kBold = 1;
const kUnderline = 2;
// Where alpha, the fourth byte of a pixel, lies in the pixel's word: the top byte on a
// little-endian machine.
const kAlphaShift = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1 ? 24 : 0;

// The families of the faces the page itself has loaded, each once.
function LoadedFamilies() {
  const families = new Set();
  if (typeof document === 'undefined' || !document.fonts) return [];
  for (const face of document.fonts) {
    if (face.status === 'loaded') families.add(face.family.replace(/^"|"$/g, ''));
  }
  return [...families];
}

export class Glyphs {
  // substitutes: [{face, fallback, stretch}] as the module gives them.
  constructor(substitutes) {
    this.substitutes = new Map(substitutes.map((s) => [s.face.toLowerCase(), s]));
    this.canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(64, 64)
                                                          : document.createElement('canvas');
    this.ctx = this.canvas.getContext('2d', { willReadFrequently: true });
    this.faces = new Map();     // named face -> {family, stretch}
    this.cellRatios = new Map();  // family -> cell height per pixel
    this.fonts = new Map();     // font key -> {css, stretch, ascent, descent, px}
    this.advances = new Map();  // css + text -> unrounded advance
    this.masks = new Map();     // css, text, ratio and place within a device pixel -> mask
  }

  // Whether the browser draws `family` from a face of its own rather than from a stand-in: a
  // face the page has loaded, or one whose probe text is not as wide as in a stand-in. The
  // stand-ins are the faces the page has loaded when it has any, which the browser has set up
  // already, else the generic faces, which the browser sets up on first use (some 20 ms).
  available(family) {
    const loaded = LoadedFamilies();
    if (loaded.some((name) => name.toLowerCase() === family.toLowerCase())) return true;
    const probe = 'mmmmmmmmmmlli 0123456789 WwAa';
    const standIns = loaded.length > 0 ? loaded.map((name) => `"${name}"`) : ['monospace', 'serif'];
    return standIns.some((standIn) => {
      this.ctx.font = `40px ${standIn}`;
      const plain = this.ctx.measureText(probe).width;
      this.ctx.font = `40px "${family}", ${standIn}`;
      return this.ctx.measureText(probe).width !== plain;
    });
  }

  // The named face if the browser has it, else its stand-in, else the default sans face.
  face(name) {
    let face = this.faces.get(name);
    if (face) return face;
    const substitute = this.substitutes.get(name.toLowerCase());
    if (this.available(name)) {
      face = { family: `"${name}", sans-serif`, stretch: 1 };
    } else if (substitute && this.available(substitute.fallback)) {
      face = { family: `"${substitute.fallback}", sans-serif`, stretch: substitute.stretch / 100 };
    } else {
      face = { family: 'sans-serif', stretch: 1 };
    }
    this.faces.set(name, face);
    return face;
  }

  // Ascent and descent of the font in ctx, rounded up as hinted desktop text rounds them.
  lineMetrics(css) {
    this.ctx.font = css;
    const m = this.ctx.measureText('Ag');
    return { ascent: Math.ceil(m.fontBoundingBoxAscent), descent: Math.ceil(m.fontBoundingBoxDescent) };
  }

  cellRatio(family) {
    let ratio = this.cellRatios.get(family);
    if (ratio === undefined) {
      const m = this.lineMetrics(`100px ${family}`);
      ratio = (m.ascent + m.descent) / 100 || 1;
      this.cellRatios.set(family, ratio);
    }
    return ratio;
  }

  // font: {name, height, style} as the core's canvas holds it; a negative height is the
  // character height in pixels, a positive one the whole cell.
  font(font) {
    const key = `${font.name}\n${font.height}\n${font.style}`;
    let f = this.fonts.get(key);
    if (f) return f;
    const face = this.face(font.name);
    let px = Math.abs(font.height);
    if (font.height > 0) px = Math.round(font.height / this.cellRatio(face.family));
    px = Math.max(1, px);
    const css = `${font.style & kBold ? 'bold ' : ''}${px}px ${face.family}`;
    f = { css, px, stretch: face.stretch, underline: (font.style & kUnderline) !== 0,
          ...this.lineMetrics(css) };
    this.fonts.set(key, f);
    return f;
  }

  advance(f, text) {
    const key = `${f.css}\n${text}`;
    let a = this.advances.get(key);
    if (a === undefined) {
      this.ctx.font = f.css;
      a = this.ctx.measureText(text).width * f.stretch;
      this.advances.set(key, a);
    }
    return a;
  }

  // Where each character of `text` starts, from the text's start, and the whole width.
  layout(f, text) {
    const chars = Array.from(text);
    const starts = [];
    let pen = 0;
    chars.forEach((ch, i) => {
      if (i > 0) {
        const before = chars[i - 1];
        pen += Math.round(this.advance(f, before + ch) - this.advance(f, before) - this.advance(f, ch));
      }
      starts.push(pen);
      pen += Math.round(this.advance(f, ch));
    });
    return { chars, starts, width: pen };
  }

  width(font, text) {
    return this.layout(this.font(font), text).width;
  }

  height(font) {
    const f = this.font(font);
    return f.ascent + f.descent;
  }

  // The coverage of the glyphs with the top-left of the text's cell at canvas point (x, y), drawn
  // at `ratio` device pixels per canvas pixel, in a box of device pixels.
  draw(font, text, x, y, ratio) {
    const f = this.font(font);
    const { chars, starts, width } = this.layout(f, text);
    const pad = Math.ceil(f.px / 2) + 2;
    const left = Math.floor((x - pad) * ratio);
    const top = Math.floor((y - 2) * ratio);
    const w = Math.ceil((x + width + pad) * ratio) - left;
    const h = Math.ceil((y + f.ascent + f.descent + 2) * ratio) - top;
    if (w <= 0 || h <= 0) return { x: left, y: top, width: 0, height: 0, coverage: new Uint8Array(0) };
    // The same text in the same font lands on the device pixels alike wherever it starts at the
    // same place within a device pixel: its mask is drawn once. The values a design prints make a
    // stream of new texts, which the bound keeps in check.
    const key = `${f.css}\n${text}\n${ratio}\n${x * ratio - left}\n${y * ratio - top}`;
    const known = this.masks.get(key);
    if (known) return { x: left, y: top, width: w, height: h, coverage: known };
    const kMaxMasks = 1024;
    if (this.masks.size >= kMaxMasks) this.masks.clear();
    if (this.canvas.width < w || this.canvas.height < h) {
      this.canvas.width = Math.max(this.canvas.width, w);
      this.canvas.height = Math.max(this.canvas.height, h);
    }
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, w, h);
    ctx.font = f.css;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#000';
    const baseline = (y + f.ascent) * ratio - top;
    chars.forEach((ch, i) => {
      ctx.setTransform(ratio * f.stretch, 0, 0, ratio, (x + starts[i]) * ratio - left, baseline);
      ctx.fillText(ch, 0, 0);
    });
    if (f.underline) {
      const thickness = Math.max(1, Math.round(f.px / 14));
      ctx.setTransform(ratio, 0, 0, ratio, x * ratio - left, baseline);
      ctx.fillRect(0, Math.max(1, Math.round(f.descent / 2)), width, thickness);
    }
    const rgba = ctx.getImageData(0, 0, w, h).data;
    const coverage = new Uint8Array(w * h);
    const words = new Uint32Array(rgba.buffer, rgba.byteOffset, coverage.length);
    for (let i = 0; i < coverage.length; ++i) coverage[i] = words[i] >>> kAlphaShift;
    this.masks.set(key, coverage);
    return { x: left, y: top, width: w, height: h, coverage };
  }
}
