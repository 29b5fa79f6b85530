// Offline use and updates: registers the service worker (sw.js), which caches the whole
// site, and shows a small bar when a new version has been fetched in the background. The
// new version then takes over the worker and starts with the next page load, never under
// a running lesson. window.horodiskOffline says how far it got (the tests read it).
import { el } from './util.js';

export const UPDATE_TEXT = 'A new version of Horodisk is ready: it starts next time.';

function showUpdateReady() {
  if (document.querySelector('[data-name="UpdateReady"]')) return;
  const close = el('button', { type: 'button', name: 'UpdateReadyClose', title: 'Close', text: '\u00d7' });
  const bar = el('div', { class: 'update-ready', name: 'UpdateReady', role: 'status' },
    el('span', { text: UPDATE_TEXT }), close);
  close.addEventListener('click', () => bar.remove());
  document.body.append(bar);
}

function whenInstalled(worker, onReady) {
  if (worker.state === 'installed') return onReady(worker);
  worker.addEventListener('statechange', () => {
    if (worker.state === 'installed') onReady(worker);
  });
}

export async function startOffline() {
  const status = (window.horodiskOffline = { registered: false, updateReady: false });
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return status;
  const ready = (worker) => {
    // A worker installed while none controls the page is the first one, not an update.
    if (!navigator.serviceWorker.controller) return;
    status.updateReady = true;
    showUpdateReady();
    worker.postMessage('horodisk-take-over');
  };
  try {
    const registration = await navigator.serviceWorker.register('sw.js', { scope: './' });
    status.registered = true;
    if (registration.waiting) ready(registration.waiting);
    if (registration.installing) whenInstalled(registration.installing, ready);
    registration.addEventListener('updatefound', () => {
      if (registration.installing) whenInstalled(registration.installing, ready);
    });
  } catch (e) {
    // Without the worker the page still runs; it only needs the network to start.
    console.warn('Horodisk: no offline copy', e);
  }
  return status;
}
