CREATE TABLE s (Pic BLOB, Grp VARCHAR(5), n INTEGER, f FLOAT, m DECIMAL(10,2), d DATE, Tag VARCHAR(5))
SELECT COUNT(*), COUNT(n), SUM(n), AVG(f), MIN(Tag), STDDEV(n), LIST(Tag) FROM s
# Count Of * | Count Of n | Sum Of n | Average Of f | Min Of Tag | StdDev Of n | List Of Tag
> 0 | 0 | NULL | NULL | NULL | NULL | NULL
SELECT Grp, COUNT(*) FROM s GROUP BY Grp
= 0

INSERT INTO s VALUES (NULL, 'b', NULL, 0.1, 1.25, '2020-01-01', NULL)
INSERT INTO s VALUES (NULL, 'b', -7, 0.1, 2.50, '2020-01-03', 'x')
INSERT INTO s VALUES (NULL, 'b', -2, 0.1, NULL, NULL, 'y')
INSERT INTO s VALUES (NULL, 'a', 2147483647, 1, 1, NULL, 'z')
INSERT INTO s VALUES (NULL, 'a', 2147483647, 3, 2, NULL, NULL)
INSERT INTO s VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL)

-- Groups come in the order of their columns. The first field is a NULL BLOB, which COUNT(*) must not mind.
SELECT Grp, COUNT(*), COUNT(n + 1), COUNT(Pic), SUM(n), MAX(n), AVG(n), SUM(m), AVG(m), AVG(d) FROM s GROUP BY Grp
> NULL | 1 | 0 | 0 | NULL | NULL | NULL | NULL | NULL | NULL
> a | 2 | 2 | 0 | 4294967294 | 2147483647 | 2147483647 | 3 | 1.5 | NULL
> b | 3 | 2 | 0 | -9 | -2 | -4 | 3.75 | 1.88 | 2020-01-02
SELECT Grp, STDDEV(f), LIST(Tag), LIST(Tag, '; ') FROM s WHERE Grp <> NULL GROUP BY 1
> a | 1.4142135623731 | z | z
> b | 0 | x,y | x; y
SELECT Grp, RUNSUM(f) FROM s GROUP BY Grp ORDER BY Grp DESC
> b | 0.3
> a | 4.3
> NULL | 4.3

-- Expressions over aggregates, and constants beside them.
SELECT SUM(f * 10), MAX(f) - MIN(f), COUNT(*) * 2 AS Twice, 'all' FROM s
# Sum Of Expr | Expression | Twice | Expression_1
> 43 | 2.9 | 12 | all
SELECT COUNT(*) + 1, 'none' FROM s WHERE f > 9
> 1 | none

-- HAVING finds its aggregates among the columns, wherever they stand in it.
SELECT Grp, COUNT(*) c FROM s GROUP BY Grp HAVING c > 1 AND Grp <> 'a'
> b | 3
SELECT Grp, f, SUM(f) FROM s GROUP BY Grp HAVING SUM(f) BETWEEN 3.5 AND 5
> a | 1 | 4
SELECT Grp, n, MIN(n) + 0 FROM s GROUP BY Grp HAVING ABS(MIN(s.n)) IN (7)
> b | NULL | -7
SELECT Grp, COUNT(*) FROM s GROUP BY Grp ORDER BY 2 DESC TOP 1
> b | 3

-- One function over one table is answered from the count or from an index.
CREATE INDEX Down ON s (n DESC)
SELECT MIN(n) FROM s
> -7
SELECT MAX(n) FROM s WHERE Grp = 'b'
> -2
SELECT MAX(n) FROM s WHERE Grp IS NULL
> NULL
SELECT COUNT(*) FROM s WHERE f < 1 AND n < 0
> 2

-- A sum of times passes 32 bits after a few dozen rows.
CREATE TABLE w (t TIME)
INSERT INTO w SELECT CAST('23:00:00' AS TIME) FROM s a, s b
= 36
SELECT EXTRACT(HOUR FROM AVG(t)) FROM w
> 23
