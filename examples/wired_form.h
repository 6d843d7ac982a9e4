// The sample form of the code writer, as the host's design environment would leave it
// in the outline (the host kit's outline text): a data-source window "tblOrders" that
// names the plug-in dsample.dll, with a master table, its links and the data items A
// (Number) and B (Long String); a data field "df1" showing A and B, whose own
// "SAM_Create" action holds two lines of the user; a picture "picA" of a class derived
// from the visualizer class showing A; and a push button "pbSave" running "Save".
#pragma once

inline const char* const kWiredForm =
    "29 Orders\n"
    "  244\n"
    "    250 cksDataVisualizer\n"
    "    251 cksDataCommander\n"
    "    258 cksPictureVisualizer\n"
    "      243\n"
    "        262 cksDataVisualizer\n"
    "  1 frmOrders\n"
    "    114\n"
    "      3 tblOrders |455=dsample.dll |@MASTER TABLE=ORDERS\\x00"
    " |@MASTER LINKS=lnkCustomer\\x09A,B\\x0alnkShort\\x0alnkOther\\x09C\\x00\n"
    "        211\n"
    "          22 A |57=Number\n"
    "          22 B |57=Long String\n"
    "        278\n"
    "        173\n"
    "      4 df1 |287=cksDataVisualizer |@ITEM=A,B\\x00 |@SOURCE=tblOrders\\x00 |@SYMBOLNAME=df1\\x00\n"
    "        173\n"
    "          174 SAM_Create\n"
    "            303 UserBefore()\n"
    "            303 UserAfter()\n"
    "      13 picA |287=cksPictureVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n"
    "        173\n"
    "      6 pbSave |287=cksDataCommander |@COMMAND=Save\\x00 |@SOURCE=tblOrders\\x00\n"
    "        173\n"
    "    278\n"
    "    173\n";
