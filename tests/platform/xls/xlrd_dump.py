# Prints what python3-xlrd reads from a workbook, as JSON: sheets, cells (type, value, bold,
# number format, horizontal alignment), column widths.
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": []}
for sh in book.sheets():
    cells = {}
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            fmt = book.format_map[xf.format_key].format_str
            cells[xlrd.cellname(r, c)] = {
                "type": cell.ctype, "value": cell.value,
                "bold": bool(book.font_list[xf.font_index].bold),
                "format": fmt, "align": xf.alignment.hor_align,
                "fill": (list(book.colour_map.get(xf.background.pattern_colour_index) or [])
                         if xf.background.fill_pattern == 1 else None),
            }
    widths = {xlrd.colname(c): info.width for c, info in sh.colinfo_map.items()}
    out["sheets"].append({"name": sh.name, "cells": cells, "widths": widths})
print(json.dumps(out, ensure_ascii=False))
