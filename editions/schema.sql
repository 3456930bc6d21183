-- schema.sql: the tables of every edition's content database: seven content
-- tables and seven companion tables (one caption row each). Every sample
-- SQL text runs after this one, on the same empty database.
--
-- SPDX-License-Identifier: CC0-1.0

CREATE TABLE kolliyat (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE ejaz (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE elm (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE payambaran (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE vahy (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE mohamad (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);
CREATE TABLE pnabovat (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);

CREATE TABLE Qkolliyat (onvan TEXT);
CREATE TABLE Qejaz (onvan TEXT);
CREATE TABLE Qelm (onvan TEXT);
CREATE TABLE Qpayambaran (onvan TEXT);
CREATE TABLE Qvahy (onvan TEXT);
CREATE TABLE Qmohamad (onvan TEXT);
CREATE TABLE Qpnabovat (onvan TEXT);
