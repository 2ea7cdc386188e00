#!/usr/bin/python3
# Makes the fixed-times workbook template Database.xls (an Excel 97-2003 workbook, the form the
# Data window imports and the timetable's Excel export copies): the sheet "Import" with its eight
# columns named in the first row and no days yet. Day and month are whole numbers; the times are
# HH.mm numbers in 24-hour winter time, shown with two decimals (4.30 is 04:30).
#   make-database-xls.py OUTPUT
import sys

import xlwt

COLUMNS = ["Day", "month", "Fajer", "Zuhr", "Asr", "Maghrib", "Isha", "Sunrise"]

book = xlwt.Workbook()
sheet = book.add_sheet("Import")
bold = xlwt.easyxf("font: bold on")
whole = xlwt.easyxf(num_format_str="0")
time = xlwt.easyxf(num_format_str="0.00")
for c, name in enumerate(COLUMNS):
    sheet.write(0, c, name, bold)
    sheet.col(c).set_style(whole if c < 2 else time)
    sheet.col(c).width = 256 * 10
book.save(sys.argv[1])
