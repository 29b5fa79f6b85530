// "Save changes to the sketch?" with Yes, No and Cancel: the page's form of the desktop's
// SaveChangesBox. The engine asks (host.askSaveChanges) and waits; the button chosen goes
// back to it as its answer (0 Yes, 1 No, 2 Cancel). While it is shown the rest of the page
// takes no input. Y, N and Escape choose as the desktop box's keys do.
import { el } from './util.js';

export const YES = 0;
export const NO = 1;
export const CANCEL = 2;

export class SaveChangesBox {
  // onAnswer(answer): the button chosen.
  constructor(onAnswer) {
    this.onAnswer = onAnswer;
    this.overlay = el('div', { class: 'modal-overlay message-overlay' });
    this.box = el('div', { class: 'window message-box', name: 'SaveChangesBox', role: 'alertdialog', 'aria-modal': 'true' });
    const button = (name, text, answer) => {
      const b = el('button', { type: 'button', class: 'command', name, text });
      b.addEventListener('click', () => this.answer(answer));
      return b;
    };
    this.yes = button('SaveChangesYes', 'Yes', YES);
    this.no = button('SaveChangesNo', 'No', NO);
    this.cancel = button('SaveChangesCancel', 'Cancel', CANCEL);
    this.buttons = [this.yes, this.no, this.cancel];
    this.box.append(
      el('div', { class: 'titlebar' }, el('span', { class: 'title', text: 'Horodisk' })),
      el('div', { class: 'message-body' },
        el('div', { class: 'message-text', name: 'SaveChangesText', text: 'Save changes to the sketch?' })),
      el('div', { class: 'message-buttons' }, ...this.buttons));
    this.overlay.append(this.box);
    this.overlay.hidden = true;
    this.overlay.addEventListener('keydown', (e) => {
      const key = e.key.toLowerCase();
      const chosen = key === 'y' ? YES : key === 'n' ? NO : key === 'escape' ? CANCEL : -1;
      if (chosen >= 0 && !e.ctrlKey && !e.metaKey) {
        e.preventDefault();
        e.stopPropagation();
        this.answer(chosen);
      } else if (e.key === 'Tab') {
        // The keyboard stays in the box.
        e.preventDefault();
        const i = this.buttons.indexOf(document.activeElement);
        this.buttons[(i + (e.shiftKey ? 2 : 1)) % 3].focus();
      }
    });
    document.body.append(this.overlay);
  }

  get visible() {
    return !this.overlay.hidden;
  }

  show() {
    this.returnFocus = this.visible ? this.returnFocus : document.activeElement;
    this.overlay.hidden = false;
    this.yes.focus();
  }

  answer(choice) {
    if (!this.visible) return;
    this.overlay.hidden = true;
    const back = this.returnFocus;
    this.returnFocus = null;
    if (back && back.isConnected && typeof back.focus === 'function') back.focus();
    this.onAnswer(choice);
  }
}
