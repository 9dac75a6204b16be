// Times and figures as the timetable's words write them: a time of day
// "13:31:00", a length of time "3:42" (minutes and seconds, hours in front
// when there are any), a number with the decimal comma "0,5".
#pragma once

#include <cstdint>
#include <string>

// Seconds after midnight as H:MM:SS, as the build stores them: past 24
// hours they go on counting ("25:10:00"), below 0 they get a minus sign.
std::string testo_ora(int64_t secondi);

// Whole seconds as M:SS, or H:MM:SS from an hour up; below 0 with a minus
// sign.
std::string testo_durata(int64_t secondi);

// A figure with at most two decimals, the decimal comma, no trailing zeros
// ("0,5", "26,4", "30").
std::string numero_testo(double v);
