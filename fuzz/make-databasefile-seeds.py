#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed inputs of the databasefile fuzz target into
fuzz/corpus/databasefile/: small SQLite files with all fourteen objects, with
some left out, in other makes (WAL mode, UTF-16, views, views that never end),
the same cut short, and the first page of an Access file of tests/fixtures/jet.

Usage: fuzz/make-databasefile-seeds.py (from anywhere); run it again after
changing what the seeds should hold, and commit what it writes."""

import os
import sqlite3
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus", "databasefile")
SLOTS = [("kolliyat", "Qkolliyat"), ("ejaz", "Qejaz"), ("elm", "Qelm"), ("payambaran", "Qpayambaran"),
         ("vahy", "Qvahy"), ("mohamad", "Qmohamad"), ("pnabovat", "Qpnabovat")]


def content_sql(without=(), fields="kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT", views=False):
    sql = []
    for table, companion in SLOTS:
        if table not in without:
            sql.append("CREATE TABLE %s (id INTEGER PRIMARY KEY, %s);" % (table, fields))
            columns = [f.split()[0] for f in fields.split(", ")]
            values = ["'نان %s'" % table, "'پرسش'", "'پاسخ ی' || char(13, 10) || 'سطر'", "NULL"][:len(columns)]
            sql.append("INSERT INTO %s (%s) VALUES (%s);" % (table, ", ".join(columns), ", ".join(values)))
        if companion not in without:
            if views:
                sql.append("CREATE VIEW %s AS SELECT 'x' AS onvan WHERE 0;" % companion)
            else:
                sql.append("CREATE TABLE %s (onvan TEXT); INSERT INTO %s VALUES ('%s');" % (companion, companion, table))
    return "\n".join(sql)


def database(before, sql, after=""):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "seed.db")
        connection = sqlite3.connect(path, isolation_level=None)
        connection.executescript(before + "BEGIN;" + sql + "COMMIT;" + after)
        connection.close()
        with open(path, "rb") as file:
            return file.read()


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as file:
        file.write(data)


small = "PRAGMA page_size = 512;"
complete = database(small, content_sql())
write("complete", complete)
write("wal-mode", database(small, content_sql(), "PRAGMA journal_mode = WAL;"))
write("utf16", database(small + "PRAGMA encoding = 'UTF-16le';", content_sql()))
write("companions-as-views", database(small, content_sql(views=True)))
# A content table and a companion object counting without end: the program
# stops them at its time limit.
endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
write("endless-views", database(small, content_sql(without=["kolliyat", "Qkolliyat"])
                                + "CREATE VIEW kolliyat AS " + endless + "SELECT 'نان ' || i AS kholase, "
                                  "'پرسش' AS porsesh, 'پاسخ ی' AS pasokh, NULL AS pavaraghi FROM n;"
                                + "CREATE VIEW Qkolliyat AS " + endless + "SELECT i AS onvan FROM n;"))
write("objects-missing", database(small, content_sql(without=[t for slot in SLOTS[1:] for t in slot])))
write("field-missing", database(small, content_sql(fields="kholase TEXT, porsesh TEXT, pasokh TEXT")))
write("header-only", complete[:100])
write("first-page", complete[:512])
write("cut-short", complete[:len(complete) // 2])
write("empty", b"")
with open(os.path.join(ROOT, "tests", "fixtures", "jet", "kalam-jet4.mdb"), "rb") as file:
    jet = file.read(4096)
write("access-first-page", jet)
write("ace-first-page", jet[:4] + b"Standard ACE DB" + jet[19:20] + b"\x02" + jet[21:])
