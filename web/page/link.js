// Links that open a sketch. File > Copy Link: the engine writes the sketch as a URL fragment
// (browsers never send a fragment to the server), and the page puts the page's address with
// it on the clipboard. On start, a fragment is read once and then taken out of the address
// bar, so that a reload does not open the link again over the student's work.

// The address of this page with the fragment.
export function linkUrl(fragment) {
  const url = new URL(location.href);
  url.hash = fragment;
  return url.href;
}

// A page served without a secure context (a classroom's plain http address) has no
// navigator.clipboard; the older copy command still works within the menu's click.
function copyByCommand(text) {
  const focused = document.activeElement;
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.append(area);
  area.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  area.remove();
  if (focused instanceof HTMLElement) focused.focus();
  return copied;
}

// The URL goes to the clipboard; the page also keeps it in horodisk.link, where a clipboard
// the browser refuses still leaves it readable. The promise says whether the clipboard took it.
export function copyLink(fragment) {
  const url = linkUrl(fragment);
  if (window.horodisk) window.horodisk.link = url;
  const clipboard = navigator.clipboard;
  if (!clipboard || !clipboard.writeText) return Promise.resolve(copyByCommand(url));
  return clipboard.writeText(url).then(() => true, (err) => {
    console.warn('Horodisk: the clipboard refused the link', err);
    return false;
  });
}

// The fragment the page was opened with, without its '#', or null when there is none; the
// address bar keeps the page's address without it from now on.
export function takeLinkFragment() {
  const hash = location.hash;
  if (!hash || hash === '#') return null;
  history.replaceState(history.state, '', location.pathname + location.search);
  return hash.slice(1);
}
