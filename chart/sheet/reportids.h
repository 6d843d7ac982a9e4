// Resource and control numbers of the report chart's own pages: the data source, the
// four field pages, the titles from the report's formulas and the worked samples.
#pragma once

// Page templates; the captions are the strings below.
#define IDD_RG_SOURCE 1
#define IDD_RG_ROWS 2
#define IDD_RG_SERIES 3
#define IDD_RG_VALUES 4
#define IDD_RG_STATS 5
#define IDD_RG_TITLES 6
#define IDD_RG_SAMPLES 8

#define IDS_RG_CAP_SOURCE 8200
#define IDS_RG_CAP_SERIES 8201
#define IDS_RG_CAP_VALUES 8202
#define IDS_RG_CAP_STATS 8203
#define IDS_RG_CAP_SAMPLES 8204
#define IDS_RG_CAP_TITLES 8205
#define IDS_RG_CAP_ROWS 8206

// Help ids of the pages.
#define IDH_RG_TITLES 402
#define IDH_RG_SOURCE 409
#define IDH_RG_ROWS 410
#define IDH_RG_VALUES 411
#define IDH_RG_STATS 412
#define IDH_RG_SERIES 413

// Texts.
#define IDS_RG_REPORT_SOURCE 1172
#define IDS_RG_CROSSTAB_SUFFIX 1173
#define IDS_RG_SUM 1174
#define IDS_RG_BAD_NUMBER_PICTURE 1175
#define IDS_RG_BAD_DATE_PICTURE 1176
#define IDS_RG_TITLE_ERROR 1177
#define IDS_RG_TITLE_NOT_STRING 1178
#define IDS_RG_SOURCE_MISSING 1179

// The worked samples: names, categories, series, values, statistics, value texts,
// point labels and legends, seven of each from these bases.
#define IDS_RG_SAMPLE_NAME 8100
#define IDS_RG_SAMPLE_ROWS 8110
#define IDS_RG_SAMPLE_SERIES 8120
#define IDS_RG_SAMPLE_VALUES 8130
#define IDS_RG_SAMPLE_STATS 8140
#define IDS_RG_SAMPLE_DATA 8150
#define IDS_RG_SAMPLE_LABELS 8160
#define IDS_RG_SAMPLE_LEGENDS 8170

// Data source page.
#define IDC_RG_HELP 110
#define IDC_RG_SOURCES 116
#define IDC_RG_SUMMARY 117

// Field pages: offered list, chosen list, up, down, then the page's own controls.
#define IDC_RG_ROWS_OFFERED 121
#define IDC_RG_ROWS_CHOSEN 122
#define IDC_RG_ROWS_UP 123
#define IDC_RG_ROWS_DOWN 124
#define IDC_RG_ROWS_ASCENDING 125
#define IDC_RG_ROWS_DESCENDING 126
#define IDC_RG_ROWS_UNSORTED 127
#define IDC_RG_ROWS_SHOW 128
#define IDC_RG_ROWS_SUPPRESS 129
#define IDC_RG_ROWS_FORMAT 130
#define IDC_RG_SERIES_OFFERED 132
#define IDC_RG_SERIES_CHOSEN 133
#define IDC_RG_SERIES_UP 134
#define IDC_RG_SERIES_DOWN 135
#define IDC_RG_SERIES_ASCENDING 136
#define IDC_RG_SERIES_DESCENDING 137
#define IDC_RG_SERIES_UNSORTED 138
#define IDC_RG_SERIES_SHOW 139
#define IDC_RG_SERIES_SUPPRESS 140
#define IDC_RG_SERIES_FORMAT 141
#define IDC_RG_VALUES_OFFERED 143
#define IDC_RG_VALUES_CHOSEN 144
#define IDC_RG_VALUES_UP 145
#define IDC_RG_VALUES_DOWN 146
#define IDC_RG_VALUES_HEADING 147
#define IDC_RG_STATS_OFFERED 149
#define IDC_RG_STATS_CHOSEN 150
#define IDC_RG_STATS_UP 151
#define IDC_RG_STATS_DOWN 152
#define IDC_RG_STATS_HEADING 153
#define IDC_RG_STATS_DEFAULT 154

// Titles page.
#define IDC_RG_TITLE_GRAPH 172
#define IDC_RG_TITLE_BOTTOM 173
#define IDC_RG_TITLE_LEFT 174
#define IDC_RG_TITLE_RIGHT 175
#define IDC_RG_TITLE_BUILDER 176
#define IDC_RG_LEFT_HORIZONTAL 1102
#define IDC_RG_LEFT_UP 1103
#define IDC_RG_LEFT_DOWN 1104
#define IDC_RG_RIGHT_HORIZONTAL 1025
#define IDC_RG_RIGHT_UP 1026
#define IDC_RG_RIGHT_DOWN 1027

// Samples page.
#define IDC_RG_SAMPLE_FRAME 101
#define IDC_RG_SAMPLE_LIST 178
#define IDC_RG_SAMPLE_ROWS 179
#define IDC_RG_SAMPLE_SERIES 180
#define IDC_RG_SAMPLE_VALUES 181
#define IDC_RG_SAMPLE_STATS 182
