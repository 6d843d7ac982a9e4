// Messages of the chart to its user: a task-modal stop box with the chart component's
// title. Tests put a recorder in the box's place.
#pragma once

void ChartMessageBox(const char* text, const char* caption);
// Replaces the box (null: the box again); answers the one replaced.
using ChartMessageBoxFunction = void (*)(const char* text, const char* caption);
ChartMessageBoxFunction SetChartMessageBox(ChartMessageBoxFunction function);
