LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE WrString = STRING[255];
PROCEDURE WrCh(c: CHAR);
BEGIN
  REPEAT UNTIL (_UCSR0A AND $20) <> 0;
  _UDR0 := c
END;
PROCEDURE WrS(x: WrString);
VAR n: BYTE;
BEGIN
  n := 0;
  WHILE n < LENGTH(x) DO BEGIN n := n + 1; WrCh(x[n]) END;
  WrCh(#10)
END;
PROCEDURE WrB(x: BYTE); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrSI(x: SHORTINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrW(x: WORD); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrI(x: INTEGER); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrL(x: LONGINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrC(x: CHAR); BEGIN WrCh(x); WrCh(#10) END;
PROCEDURE WrBool(x: BOOLEAN); BEGIN IF x THEN WrS('TRUE') ELSE WrS('FALSE') END;
TYPE TPoint = RECORD x, y: INTEGER END;
  TItem = RECORD id: BYTE; pos: TPoint; name: STRING[8]; big: LONGINT; w: WORD END;
  TRow = ARRAY[1..4] OF INTEGER;
  TGrid = ARRAY[0..2, 1..3] OF BYTE;
  TBytes4 = ARRAY[0..3] OF BYTE;
  TWords2 = ARRAY[0..1] OF WORD;
  TBytes2 = ARRAY[0..1] OF BYTE; THalves = RECORD lo, hi: BYTE END; TOne = ARRAY[0..0] OF BYTE;
VAR p, q: TPoint; it, jt: TItem; items: ARRAY[1..3] OF TItem;
  row, row2: TRow; grid: TGrid; i, j: BYTE; n: INTEGER; w: WORD; l: LONGINT; si: SHORTINT; b: BYTE;
  bytes: TBytes4; words: TWords2; two: TBytes2; halves: THalves; one: TOne;
PROCEDURE Show(VAR pt: TPoint); BEGIN WrI(pt.x); WrI(pt.y) END;
PROCEDURE Shift(VAR pt: TPoint; d: INTEGER); BEGIN pt.x := pt.x + d; pt.y := pt.y - d END;
FUNCTION SumRow(r: TRow): INTEGER; VAR k: BYTE; s: INTEGER; BEGIN s := 0; FOR k := 1 TO 4 DO s := s + r[k]; SumRow := s END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  p.x := -5; p.y := 300; q := p; Show(q); Shift(q, 7); Show(q); Show(p);
  it.id := 9; it.pos := p; it.name := 'item'; it.big := -100000; it.w := 65000;
  jt := it; jt.pos.y := jt.pos.y * 2; WrB(jt.id); WrI(jt.pos.x); WrI(jt.pos.y); WrS(jt.name); WrL(jt.big); WrW(jt.w);
  FOR i := 1 TO 3 DO BEGIN items[i] := it; items[i].id := i * 10; items[i].pos.x := i; items[i].name[1] := CHR(64 + i) END;
  FOR i := 3 DOWNTO 1 DO BEGIN WrB(items[i].id); WrI(items[i].pos.x); WrS(items[i].name) END;
  i := 2; items[i].big := items[i].big + items[i + 1].id; WrL(items[2].big);
  Shift(items[i].pos, 100); Show(items[2].pos);
  WITH items[3] DO BEGIN id := 77; pos.y := -1; name := 'with' END;
  WrB(items[3].id); WrI(items[3].pos.y); WrS(items[3].name);
  FOR i := 1 TO 4 DO BEGIN n := i; row[i] := n * n - 10 END; row2 := row; row2[4] := 1000; WrI(SumRow(row)); WrI(SumRow(row2));
  FOR i := 0 TO 2 DO FOR j := 1 TO 3 DO grid[i, j] := i * 10 + j;
  FOR i := 0 TO 2 DO FOR j := 1 TO 3 DO WrB(grid[i, j]); WrB(grid[2][3]);
  i := 1; j := 2; grid[i + 1, j - 1] := 99; WrB(grid[2, 1]);
  n := -2; w := WORD(n); WrW(w); w := 40000; n := INTEGER(w); WrI(n);
  si := -3; b := BYTE(si); WrB(b); b := 250; si := SHORTINT(b); WrSI(si);
  bytes[0] := 1; bytes[1] := 2; bytes[2] := 3; bytes[3] := 4; l := LONGINT(bytes); WrL(l); words[0] := $1234; words[1] := $8765; l := LONGINT(words); WrL(l);
  n := INTEGER(words[1]); WrI(n);
  l := $11223344; bytes := TBytes4(l); FOR i := 0 TO 3 DO WrB(bytes[i]);
  words := TWords2(l); WrW(words[0]); WrW(words[1]);
  w := $ABCD; two := TBytes2(w); WrB(two[0]); WrB(two[1]); halves := THalves(w); WrB(halves.lo); WrB(halves.hi);
  n := -2; halves := THalves(n); WrB(halves.hi); b := 77; one := TOne(b); WrB(one[0]);
  ;{#P  cli}{#P  sleep}
END.
