#!/usr/bin/env python3
"""Draws the chart window's pictures into the .bmp files beside this script: the page
tool bar's strip (17 pictures of 16 x 15, one per sheet page, help and the formula
editor, drawn as text art below), the colour tool bar's 16 swatches of 11 x 10, and the
check list box's check and uncheck marks. Run it again after changing a picture."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
P={'.':(192,192,192),'k':(0,0,0),'r':(255,0,0),'b':(0,0,255),'g':(0,160,0),'y':(255,255,0),'w':(255,255,255),
   'd':(128,128,128),'c':(0,200,200),'m':(200,0,200),'n':(0,0,128),'o':(255,128,0)}
def bmp(path,w,h,pix):
    row=(w*3+3)&~3
    data=b''
    for y in range(h-1,-1,-1):
        r=b''.join(bytes((pix[y][x][2],pix[y][x][1],pix[y][x][0])) for x in range(w))
        data+=r+b'\0'*(row-len(r))
    hdr=struct.pack('<2sIHHI',b'BM',54+len(data),0,0,54)+struct.pack('<IiiHHIIiiII',40,w,h,1,24,0,len(data),2835,2835,0,0)
    open(path,'wb').write(hdr+data)
icons=[
# 2D gallery: flat bars
["................","................","..........rr....","..........rr....","......bb..rr....","......bb..rr....","..gg..bb..rr....","..gg..bb..rr....","..gg..bb..rr....","..gg..bb..rr....","..gg..bb..rr....","..gg..bb..rr....",".kkkkkkkkkkkkk..","................","................"],
# 3D gallery: bars with depth
["................","...........ddd..","..........rrrd..","..........rrrd..",".....ddd..rrrd..","....bbbd..rrrd..","....bbbd..rrrd..","ddd.bbbd..rrrd..","gggdbbbd..rrrd..","gggdbbbd..rrrd..","gggdbbbd..rrrd..","gggdbbbd..rrrd..","kkkkkkkkkkkkkk..","................","................"],
# Style: brush
["................","...........kk...","..........kwwk..",".........kwwk...","........kwwk....",".......kddk.....","......kddk......","....ooodk.......","...oooook.......","..ooooo.........","..oooo..........",".oooo...........",".oo.............","................","................"],
# Data source: grid
["................",".kkkkkkkkkkkkkk.",".knnnnnknnnnnnk.",".kkkkkkkkkkkkkk.",".kwwwwwkwwwwwwk.",".kkkkkkkkkkkkkk.",".kwwwwwkwwwwwwk.",".kkkkkkkkkkkkkk.",".kwwwwwkwwwwwwk.",".kkkkkkkkkkkkkk.",".kwwwwwkwwwwwwk.",".kkkkkkkkkkkkkk.","................","................","................"],
# Titles: T
["................",".kkkkkkkkkkkkk..",".kkkkkkkkkkkkk..",".kk....kk....k..","......kkk.......","......kkk.......","......kkk.......","......kkk.......","......kkk.......","......kkk.......","......kkk.......",".....kkkkk......","................","................","................"],
# Axis
["................","..k.............",".kkk............","..k.............","..k.............","..k..........k..","..k.....rr..k...","..k....r..rk....","..k...r...k.....","..k.rr..........","..k.............","..kkkkkkkkkkkk..","..k.........kkk.","............k...","................"],
# 3D: cube
["................","......kkkkkkkk..",".....kwwwwwwdk..","....kwwwwwwddk..","...kkkkkkkkddk..","...kbbbbbbkddk..","...kbbbbbbkddk..","...kbbbbbbkddk..","...kbbbbbbkddk..","...kbbbbbbkdk...","...kbbbbbbkk....","...kkkkkkkk.....","................","................","................"],
# Fonts: A
["................","......kkk.......","......kkk.......",".....kk.kk......",".....kk.kk......","....kk...kk.....","....kk...kk.....","...kkkkkkkkk....","...kk.....kk....","..kk.......kk...","..kk.......kk...",".kkkk.....kkkk..","................","................","................"],
# Markers: dots
["................","................","..rr............","..rr.......bb...","..........bbbb..","......gg...bb...",".....gggg.......","......gg........","................","...kk......yyy..","..kkkk.....yyy..","...kk......yyy..","................","................","................"],
# Trends: scatter with line
["................","..............k.",".........r..kk..","...........k....","......r..kk.....","........k...r...",".....kkk........","...kk...r.......","..k..r..........","kk..............","..r.............","................","................","................","................"],
# Overlay: bars and line
["................","...........bb...","..........b..b..","..rr.....b...rr.","..rr....b.rr.rr.","..rr.bbb..rr.rr.","..rrb.rr..rr.rr.","..rr..rr..rr.rr.","..rr..rr..rr.rr.","..rr..rr..rr.rr.","..rr..rr..rr.rr.",".kkkkkkkkkkkkkk.","................","................","................"],
# Error bar
["................","...kkk......kkk.","....k........k..","....k........k..","...rrr.......k..","...rrr......rrr.","...rrr......rrr.","....k.......rrr.","....k........k..","...kkk.......k..","............kkk.","................","................","................","................"],
# Background: filled frame
["................",".kkkkkkkkkkkkkk.",".kccccccccccccck.".replace('ck.','k.'),".kccccccccccccck.".replace('ck.','k.'),".kcccwwwwwwcccck.".replace('ck.','k.'),".kcccwwwwwwcccck.".replace('ck.','k.'),".kcccwwwwwwcccck.".replace('ck.','k.'),".kccccccccccccck.".replace('ck.','k.'),".kccccccccccccck.".replace('ck.','k.'),".kccccccccccccck.".replace('ck.','k.'),".kkkkkkkkkkkkkk.","................","................","................","................"],
# System: monitor
["................","..kkkkkkkkkkkk..","..knnnnnnnnnnk..","..knccccccccnk..","..knccccccccnk..","..knccccccccnk..","..knccccccccnk..","..knnnnnnnnnnk..","..kkkkkkkkkkkk..","......kkkk......","....kkkkkkkk....","................","................","................","................"],
# Samples: pie
["................",".....kkkkk......","...kkrrrrrkk....","..krrrrrrrrrk...","..krrrrrrrrrk...",".krrrrrrrkbbbk..",".krrrrrrkbbbbk..",".kggggggkbbbbk..",".kggggggkbbbbk..","..kgggggkbbbk...","..kggggkbbbbk...","...kkgggbbkk....",".....kkkkk......","................","................"],
# Help: ?
["................",".....kkkkk......","....kk...kk.....","...kk.....kk....","..........kk....",".........kk.....","........kk......",".......kk.......",".......kk.......","................",".......kk.......",".......kk.......","................","................","................"],
# Formula editor: f(x)
["................","....kk..........","...k............","...k.....k....k.","..kkkk..k......k","...k...k.kk.kk.k","...k...k..k.k..k","...k...k...k...k","...k...k..k.k..k","...k...k.kk.kk.k","..k.....k......k","kk.......k....k.","................","................","................"],
]
for i,ic in enumerate(icons):
    assert len(ic)==15,(i,len(ic))
    for r in ic: assert len(r)==16,(i,r,len(r))
W=16*len(icons)
pix=[[P[icons[x//16][y][x%16]] for x in range(W)] for y in range(15)]
bmp(str(HERE / 'graph-pages.bmp'),W,15,pix)
T0=[(0,0,0),(0,0,128),(0,128,0),(0,128,128),(128,0,0),(128,0,128),(128,128,0),(192,192,192),(128,128,128),(0,0,255),(0,255,0),(0,255,255),(255,0,0),(255,0,255),(255,255,0),(255,255,255)]
pix=[[None]*176 for _ in range(10)]
for n in range(16):
    for y in range(10):
        for x in range(11):
            edge = x in (0,10) or y in (0,9)
            pix[y][n*11+x]=(0,0,0) if edge else T0[n]
bmp(str(HERE / 'graph-colours.bmp'),176,10,pix)

# The check list box's marks.
def bmp_rows(path,rows,P):
    h=len(rows); w=len(rows[0]); row=(w*3+3)&~3; data=b''
    for y in range(h-1,-1,-1):
        r=b''.join(bytes(reversed(P[c])) for c in rows[y]); data+=r+b'\0'*(row-len(r))
    hdr=struct.pack('<2sIHHI',b'BM',54+len(data),0,0,54)+struct.pack('<IiiHHIIiiII',40,w,h,1,24,0,len(data),2835,2835,0,0)
    open(path,'wb').write(hdr+data)
PC={'k':(0,0,0),'w':(255,255,255),'d':(128,128,128),'g':(0,128,0)}
un=["dddddddddddd","dkkkkkkkkkkw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkwwwwwwwwdw","dkddddddddww","wwwwwwwwwwww"]
ch=["dddddddddddd","dkkkkkkkkkkw","dkwwwwwwwgdw","dkwwwwwwggdw","dkwwwwwgggdw","dkgwwwgggwdw","dkggwgggwwdw","dkgggggwwwdw","dkwgggwwwwdw","dkwwgwwwwwdw","dkddddddddww","wwwwwwwwwwww"]
bmp_rows(str(HERE / 'uncheck.bmp'),un,PC); bmp_rows(str(HERE / 'check.bmp'),ch,PC)
