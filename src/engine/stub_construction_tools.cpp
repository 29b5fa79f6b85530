// TEMPORARY: placeholders so the engine links while the construction tools are in progress.
#include "engine/engine.h"
namespace horodisk {
void Engine::DrawLineByEndpoints2() {}
void Engine::DrawLineByLength2() {}
void Engine::DrawInfiniteLine2() {}
void Engine::DrawPerpendicular1() {}
void Engine::DrawPerpendicular3() {}
void Engine::DrawCircle2() {}
void Engine::Midpoint2() {}
void Engine::Intersect1() {}
void Engine::Intersect3() {}
void Engine::MeasureDistance2() {}
void Engine::MeasureAngle3() {}
void Engine::MeasureTriangle3() {}
}  // namespace horodisk
