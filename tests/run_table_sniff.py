# SPDX-License-Identifier: GPL-3.0-or-later
"""The run's CSV files of every screen, in both locales, as a spreadsheet's import reads them:
Python's csv.Sniffer finds the separator, every line has four cells, the column heads are on the
same line on every screen, the rows run from the start to the end, and every number reads as
one.

    run_table_sniff.py RUN_TABLE_SAMPLES"""
import csv
import subprocess
import sys


def main():
    samples = sys.argv[1]
    failures = []
    heads = set()
    for screen in ("Form2", "Form3", "Form6"):
        for locale, separator, decimal in (("point", ",", "."), ("comma", ";", ",")):
            for over, word in (("ended", "Fin"), ("stopped", "Detenido")):
                case = f"{screen} {locale} {over}"
                data = subprocess.run([samples, screen, locale, over], check=True,
                                      capture_output=True).stdout
                text = data.decode("utf-8-sig")
                try:
                    dialect = csv.Sniffer().sniff(text)
                except csv.Error as error:
                    failures.append(f"{case}: the sniffer fails: {error}")
                    continue
                if dialect.delimiter != separator:
                    failures.append(f"{case}: the sniffer finds {dialect.delimiter!r}")
                rows = list(csv.reader(text.splitlines(), dialect))
                if rows != list(csv.reader(text.splitlines(), delimiter=separator)):
                    failures.append(f"{case}: the sniffed dialect reads other rows")
                if any(len(row) != 4 for row in rows):
                    failures.append(f"{case}: lines of other than four cells")
                    continue
                head = next((i for i, row in enumerate(rows) if row[0] == "Tiempo (s)"), None)
                heads.add(head)
                marks = rows[head + 1:] if head is not None else []
                if not marks or marks[0][3] != "Inicio" or marks[-1][3] != word:
                    failures.append(f"{case}: the rows do not run from Inicio to {word}")
                    continue
                times = []
                for row in marks:
                    try:
                        numbers = [float(cell.replace(decimal, ".")) for cell in row[:3]]
                    except ValueError:
                        failures.append(f"{case}: a row of no numbers {row}")
                        break
                    times.append(numbers[0])
                if times != sorted(set(times)):
                    failures.append(f"{case}: the times do not grow {times}")
    if len(heads) != 1:
        failures.append(f"the column heads are on lines {sorted(map(str, heads))}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
