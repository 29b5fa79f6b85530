// Two fingers turning on the picture while Edit > Move the Plane is chosen turn the plane
// about the disk's centre by the angle they turned, as the right button's drag does on the
// desktop: one press of the alternate button at a point of the disk, that point carried
// round the centre by the fingers' angle, one release. The engine sees its own entry
// points, so the twist is one motion, one log line and one undo step.
const PX_PER_MM = 96 / 25.4;

export class PlaneTwist {
  // call(fn) runs fn(app) as the page's events do; state() is the page's mirror of it.
  constructor(call, state) {
    this.call = call;
    this.state = state;
    this.active = false;
  }

  // Whether two fingers now turn the plane rather than zoom the picture.
  wanted() {
    const s = this.state();
    return !!s && s.panel && s.panel.caption === 'Move the Plane' && !!s.layout && !!s.layout.disk;
  }

  // a, b: the fingers on the surface (css px).
  start(a, b) {
    // The model panel under the fingers' midpoint shows the point the twist carries round.
    this.panelAt = { x: (a.x + b.x) / 2 / PX_PER_MM, y: (a.y + b.y) / 2 / PX_PER_MM };
    this.from = Math.atan2(b.y - a.y, b.x - a.x);
    this.active = true;
    // The first finger's press was a drag of the plane: it ends where it began.
    this.call((app) => app.mouseUp());
    this.call((app) => this.moveTo(app, 0));
    this.call((app) => app.mouseDownAlternate());
  }

  move(a, b) {
    if (!this.active) return;
    // The engine turns by the pressed point's angle about the centre, whole turns aside.
    const turned = Math.atan2(b.y - a.y, b.x - a.x) - this.from;
    this.call((app) => this.moveTo(app, turned));
  }

  end() {
    if (!this.active) return;
    this.active = false;
    this.call((app) => app.mouseUp());
  }

  // The disk point halfway to the rim, carried round the centre by angle (the screen's sense
  // of turning: its y runs down, the disk's up), where the panel shows it. The Klein map keeps
  // directions from the centre and the half-plane's keeps angles, so each picture turns by
  // the fingers' angle about the centre's image.
  moveTo(app, angle) {
    const [x, y] = app.surfaceOfDisk(this.panelAt.x, this.panelAt.y, 0.5 * Math.cos(angle), -0.5 * Math.sin(angle));
    app.mouseMove(x * PX_PER_MM, y * PX_PER_MM);
  }
}
