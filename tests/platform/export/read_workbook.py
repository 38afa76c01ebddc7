#!/usr/bin/env python3
"""Reads a spreadsheet back with readers of its own (xlrd for XLS, openpyxl
for XLSX) and prints what they see, for the export tests to compare.

    read_workbook.py cells FILE         one line per sheet, then per cell
    read_workbook.py stream FILE NAME   size and SHA-256 of a compound-file stream

Width lines: "width", column and width in characters of the columns of the
first sheet that have one. Cell lines: row, column, kind (text, number, date), value, number format and
bold (0/1), tab-separated; dates as "YYYY-MM-DD HH:MM:SS" ("THH:MM:SS" for a
time without a date). Any warning of a reader makes the script fail."""
import datetime
import hashlib
import io
import sys
import warnings


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def emit(*fields):
    sys.stdout.write("\t".join(escape(str(f)) for f in fields) + "\n")


def date_text(year, month, day, hour, minute, second):
    if year == 0:
        return "T%02d:%02d:%02d" % (hour, minute, second)
    return "%04d-%02d-%02d %02d:%02d:%02d" % (year, month, day, hour, minute, second)


def strict_log(log):
    text = log.getvalue()
    if "WARNING" in text or "ERROR" in text or "inconsisten" in text.lower():
        sys.stderr.write(text)
        sys.exit(3)


def xls_date(xlrd, serial, datemode):
    try:
        return date_text(*xlrd.xldate_as_tuple(serial, datemode))
    except xlrd.xldate.XLDateAmbiguous:
        # Before March 1900 Excel's serial 1 is 1 January 1900.
        moment = datetime.datetime(1899, 12, 31) + datetime.timedelta(seconds=round(serial * 86400))
        return date_text(moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second)


def cells_xls(path):
    import xlrd
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log, verbosity=0)
    strict_log(log)
    for sheet in book.sheets():
        emit("sheet", sheet.name, sheet.nrows, sheet.ncols)
    sheet = book.sheet_by_index(0)
    for c in sorted(sheet.colinfo_map):
        emit("width", c, repr(sheet.colinfo_map[c].width / 256.0))
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            fmt = book.format_map[xf.format_key].format_str
            bold = int(bool(book.font_list[xf.font_index].bold))
            if cell.ctype == xlrd.XL_CELL_TEXT:
                emit(r, c, "text", cell.value, fmt, bold)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                emit(r, c, "number", repr(cell.value), fmt, bold)
            elif cell.ctype == xlrd.XL_CELL_DATE:
                emit(r, c, "date", xls_date(xlrd, cell.value, book.datemode), fmt, bold)
            else:
                emit(r, c, "other", repr(cell.value), fmt, bold)


def cells_xlsx(path):
    import openpyxl
    warnings.simplefilter("error")
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    for sheet in book.worksheets:
        emit("sheet", sheet.title, sheet.max_row, sheet.max_column)
    sheet = book.worksheets[0]
    # Column widths are not read in read-only mode.
    full = openpyxl.load_workbook(path)
    for letter, dimension in sorted(full.worksheets[0].column_dimensions.items()):
        if dimension.width:
            for c in range(dimension.min or 1, (dimension.max or dimension.min or 1) + 1):
                emit("width", c - 1, repr(float(dimension.width)))
    for r, row in enumerate(sheet.iter_rows()):
        for c, cell in enumerate(row):
            value = cell.value
            if value is None:
                continue
            fmt = cell.number_format
            bold = int(bool(cell.font.b))
            if isinstance(value, str):
                emit(r, c, "text", value, fmt, bold)
            elif isinstance(value, datetime.datetime):
                emit(r, c, "date", date_text(value.year, value.month, value.day, value.hour, value.minute,
                                             value.second + (1 if value.microsecond >= 500000 else 0)), fmt, bold)
            elif isinstance(value, datetime.time):
                emit(r, c, "date", date_text(0, 0, 0, value.hour, value.minute, value.second), fmt, bold)
            elif isinstance(value, (int, float)):
                emit(r, c, "number", repr(float(value)), fmt, bold)
            else:
                emit(r, c, "other", repr(value), fmt, bold)


def stream(path, name):
    import xlrd.compdoc
    log = io.StringIO()
    with open(path, "rb") as f:
        data = f.read()
    doc = xlrd.compdoc.CompDoc(data, logfile=log)
    content = doc.get_named_stream(name)
    strict_log(log)
    if content is None:
        sys.stderr.write("no stream named %s\n" % name)
        sys.exit(4)
    emit("stream", len(content), hashlib.sha256(content).hexdigest())


def main(argv):
    if len(argv) >= 3 and argv[1] == "cells":
        (cells_xlsx if argv[2].lower().endswith(".xlsx") else cells_xls)(argv[2])
    elif len(argv) >= 4 and argv[1] == "stream":
        stream(argv[2], argv[3])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv)
