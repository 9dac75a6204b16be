// The fastest run and the timetable in the profile: the run's speed over the
// line speed, and a panel of time over distance with each station's
// scheduled time as a mark and the fastest run of each stretch as a line,
// leaving the station before at its scheduled time (and dwell), so that a
// stretch whose line ends above its mark is late at a glance. Both come from
// the files alone (orario/controllo.h, the train of the defaults).
#pragma once

#include <functional>
#include <string>

#include "orario/controllo.h"

// The run's speed as a polyline over the profile's speed panel: one column
// of the drawing shows the lowest and the highest speed of its metres.
// `fine`: the metres the profile spans; `y_kmh`: a speed's height.
std::string linea_velocita_corsa(const corsa& c, double fine, const std::function<double(double)>& y_kmh);

// Whether the panel of time has anything to show: two stations, at least.
bool con_pannello_orario(const orario_verificato& o);

// The panel of time between heights y0 and y1.
std::string pannello_orario(const orario_verificato& o, double fine, double y0, double y1);

// Whether the panel shows anything in the colour of lateness: a stretch too
// tight or impossible, a time going backwards.
bool con_ritardo(const orario_verificato& o);
