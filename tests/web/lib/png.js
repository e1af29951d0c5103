// Reads the PNGs the test compares (the native screenshot and the browser's): 8-bit RGB or
// RGBA, not interlaced; and compares two pictures block by block, whatever their sizes.
'use strict';
const zlib = require('zlib');

function decode(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('unsupported PNG format');
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) {
        px[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
      }
    }
    [prev, row] = [row, prev];
  }
  return { width, height, px };
}

// The mean colour of each cell of a cols x rows grid laid over the picture.
function cells(img, cols, rows) {
  const out = new Float64Array(cols * rows * 3);
  for (let cy = 0; cy < rows; cy++) {
    const y0 = Math.floor((cy * img.height) / rows), y1 = Math.floor(((cy + 1) * img.height) / rows);
    for (let cx = 0; cx < cols; cx++) {
      const x0 = Math.floor((cx * img.width) / cols), x1 = Math.floor(((cx + 1) * img.width) / cols);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
          for (let k = 0; k < 3; k++) sum[k] += img.px[(y * img.width + x) * 4 + k];
        }
      }
      const n = Math.max(1, (x1 - x0) * (y1 - y0));
      for (let k = 0; k < 3; k++) out[(cy * cols + cx) * 3 + k] = sum[k] / n;
    }
  }
  return out;
}

// How far apart two pictures are, on a grid of cells of about 8 x 8 design pixels: the mean
// difference of a colour channel (0..255) and the share of cells off by more than `cellLimit`.
function compare(a, b, { cols = 96, rows = 128, cellLimit = 40 } = {}) {
  const ca = cells(a, cols, rows), cb = cells(b, cols, rows);
  let total = 0, off = 0;
  for (let i = 0; i < cols * rows; i++) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(ca[i * 3 + k] - cb[i * 3 + k]);
      total += d;
      worst = Math.max(worst, d);
    }
    if (worst > cellLimit) off++;
  }
  return { meanDiff: total / (cols * rows * 3), offShare: off / (cols * rows) };
}

module.exports = { decode, compare };
