// The page's screen: the program's 640×350 picture on the canvas, sharp at any size and pixel
// ratio. The canvas holds as many pixels as the display shows of it (its CSS size times the
// device pixel ratio); the picture is first repeated the largest whole number of times that
// fits each axis (exact blocks), and the browser shares the rest out by linear interpolation,
// so that an edge is at most one mixed pixel and lines of equal width in the picture come out
// equally wide within one device pixel, as the window's scaler does. At whole multiples the
// canvas shows exact blocks. Re-done whenever the canvas's size or the ratio changes.
'use strict';

const kLargestShared = 3000000;  // device pixels

function sharpScreen(canvas, width, height) {
  const source = document.createElement('canvas');  // the picture as the program drew it
  source.width = width;
  source.height = height;
  const sourceContext = source.getContext('2d', { alpha: false });
  const image = sourceContext.createImageData(width, height);
  const blocks = document.createElement('canvas');  // the picture at whole multiples
  const blocksContext = blocks.getContext('2d', { alpha: false });
  const context = canvas.getContext('2d', { alpha: false });
  let size = { width: canvas.width, height: canvas.height };  // device pixels shown
  let ratio = devicePixelRatio;  // the device pixel ratio size was measured at

  function draw() {
    const across = Math.max(1, Math.floor(size.width / width));
    const down = Math.max(1, Math.floor(size.height / height));
    if (size.width * size.height > kLargestShared) {
      drawBlocks(across, down);
      return;
    }
    if (canvas.width !== size.width || canvas.height !== size.height) {
      canvas.width = size.width;
      canvas.height = size.height;
      canvas.style.imageRendering = '';
    }
    if (blocks.width !== width * across || blocks.height !== height * down) {
      blocks.width = width * across;
      blocks.height = height * down;
    }
    blocksContext.imageSmoothingEnabled = false;
    blocksContext.drawImage(source, 0, 0, blocks.width, blocks.height);
    const exact = blocks.width === size.width && blocks.height === size.height;
    context.imageSmoothingEnabled = !exact;
    context.imageSmoothingQuality = 'low';  // linear: each pixel from its two neighbours
    context.drawImage(blocks, 0, 0, size.width, size.height);
  }

  // Beyond kLargestShared device pixels the canvas holds the picture at whole multiples only,
  // and the browser, scaling the canvas to its place, shares out the rest: sharing it here
  // would cost more than a frame's time at a ratio of 3.
  function drawBlocks(across, down) {
    if (canvas.width !== width * across || canvas.height !== height * down) {
      canvas.width = width * across;
      canvas.height = height * down;
      canvas.style.imageRendering = 'auto';
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // The canvas's size in device pixels, exact where the browser reports it.
  function measure(entry) {
    const device = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (device) return { width: device.inlineSize, height: device.blockSize };
    const box = canvas.getBoundingClientRect();
    return { width: Math.round(box.width * devicePixelRatio), height: Math.round(box.height * devicePixelRatio) };
  }
  function resize(entry) {
    ratio = devicePixelRatio;
    const next = measure(entry);
    if (next.width < 1 || next.height < 1) return;
    if (next.width === size.width && next.height === size.height) return;
    size = next;
    draw();
  }

  if (typeof ResizeObserver !== 'undefined') {
    const observer = new ResizeObserver((entries) => resize(entries[entries.length - 1]));
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);  // the size in CSS pixels, times the ratio
    }
  }
  // A new ratio (zoom, another display) may leave the CSS size as it was.
  function watchRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      resize(null);
      watchRatio();
    }, { once: true });
  }
  watchRatio();
  window.addEventListener('resize', () => resize(null));

  return {
    /// Shows a picture of width × height RGBA pixels.
    show(rgba) {
      image.data.set(rgba);
      sourceContext.putImageData(image, 0, 0);
      if (devicePixelRatio !== ratio) resize(null);  // a ratio no event told of
      draw();
    },
    /// The picture as the program drew it, as a data URL of a PNG.
    snapshot: () => source.toDataURL('image/png'),
    get deviceSize() { return { ...size }; },
  };
}
