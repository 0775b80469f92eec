#!/usr/bin/python3
# Makes the workbooks of the import tests with LibreOffice (headless), as a user's spreadsheet
# program writes them. Run once by hand (LibreOffice and python3-uno installed); the tests read
# the files committed beside this script and never need LibreOffice.
#   /usr/bin/python3 keszites.py
import os, subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue

here = os.path.dirname(os.path.abspath(__file__))

def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p

office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                           "--accept=socket,host=127.0.0.1,port=2083;urp;", "-env:UserInstallation=file:///tmp/lo-munkafuzetek"])
try:
    resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(60):
        try:
            ctx = resolver.resolve("uno:socket,host=127.0.0.1,port=2083;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.5)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)

    def workbook(name, rows, extra=(), fmt="MS Excel 97"):
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                if v is None:
                    continue
                cell = sheet.getCellByPosition(c, r)
                if isinstance(v, (int, float)):
                    cell.setValue(v)
                else:
                    cell.setString(v)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.join(here, name)), (prop("FilterName", fmt),) + tuple(extra))
        doc.close(True)

    fejlec = ["Név", "Város", "Adószám"]
    # Encrypted with a password: the program cannot read it and says why.
    workbook("jelszavas.xls", [fejlec, ["Jelszavas Kft.", "Pécs", "11111111-1-11"]], (prop("Password", "titok"),))
    # Real-life rows: a duplicate of a partner the test company has, an empty name, a name and a
    # town longer than their columns, a name of blanks, and a sound one.
    workbook("partnerek.xls", [fejlec,
                               ["Alfa Kft.", "Szeged", "12345678-2-42"],
                               [None, "Győr", "22222222-2-22"],
                               ["Hosszú " + "nevű " * 30 + "Bt.", "Város" * 12, "33333333-3-33"],
                               ["   ", "Eger", None],
                               ["Új Partner Zrt.", "Debrecen", "44444444-4-44"]])
    # A workbook whose sheet holds nothing.
    workbook("ures.xls", [])
    # An xlsx workbook under an .xls name.
    workbook("atnevezett.xls", [fejlec, ["Alfa Kft.", "Szeged", None]], fmt="Calc MS Excel 2007 XML")
    desktop.terminate()
finally:
    time.sleep(1)
    office.kill()
