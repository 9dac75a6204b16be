// The profile of a drawing along the route, on one axis of route metres:
// gradient, line speed with the slowdowns and indicators and the fastest run,
// the timetable's time over distance, adhesion, mountain
// sections, signals and signs, station guides with their names, and the km
// axis with the chainage under it.
#pragma once

#include <string>

#include "disegno/scena.h"
#include "orario/controllo.h"

// The panels' SVG from `y` down; `y` is moved below them. With `orario`, the
// fastest run over the line speed and the panel of time under it
// (disegno/corsa_disegno.h).
std::string disegna_profilo(const scena& s, const orario_verificato* orario, double& y);
