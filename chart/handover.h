// Handing a chart's data to the charting engine: one routine per kind of data, each
// shaping the data to the counts the drawing worked out (S sets, P points, C entries
// per set), filling what is missing, packing it into one moveable global block, making
// one engine call and freeing the block. Each answers 0.
#pragma once

class CGraph;

namespace handover {

// The values (and the overlay's) handed over; with N 1 (the kinds that take no
// negatives) a negative number goes as 0: the answer counts them.
int Values(CGraph& g, int S, int P, int N);
int XPositionsArray(CGraph& g, int P);
int XPositionsTable(CGraph& g, int S, int P);
int ZPositionsArray(CGraph& g, int P);
int ZPositionsTable(CGraph& g, int S, int P);
int ExtraData(CGraph& g, int S, int P);
int Colours(CGraph& g, int C);
int Patterns(CGraph& g, int C);
int MonoColoursAndPatterns(CGraph& g, int C);
int LinePatterns(CGraph& g, int C, bool thick);
int OverlayLinePatterns(CGraph& g, int C, bool thick);
int Symbols(CGraph& g, int S);
int PointLabels(CGraph& g);
int AxisLabelTexts(CGraph& g, int axis);
int ZLabelTexts(CGraph& g);
int LegendTexts(CGraph& g, int n);
int DataLabels(CGraph& g, int S, int P);
// -1 when the block cannot be had, and no engine call is made.
int ErrorBarValues(CGraph& g, int S, int P);
int ErrorBarXPositions(CGraph& g, int S, int P);

// A random whole number from 1 to 99 (the runtime's generator).
double RandomValue();

}  // namespace handover
