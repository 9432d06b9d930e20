CREATE TABLE a (Id INTEGER, n INTEGER, PRIMARY KEY (Id))
CREATE TABLE b (Id INTEGER, n INTEGER, PRIMARY KEY (Id))
CREATE INDEX ByN ON a (n)
INSERT INTO a VALUES (1, 5)
INSERT INTO a VALUES (2, 6)
INSERT INTO b VALUES (2, 6)

SELECT * FROM a WHERE Id = 1 ORDER BY n
@ live
> 1 | 5
~ SQL statement (Executed with 4.52 Build 1)
~ a (a) table opened shared, has 2 rows
~ Result set will be ordered by the secondary index ByN for the table a
~ Id = 1 is OPTIMIZED, covers 1 rows or index keys
~ >>>>> 1 rows affected in

SELECT n, COUNT(*) FROM b WHERE n > 1 GROUP BY n HAVING COUNT(*) > 0 ORDER BY 2 DESC
> 6 | 1
~ Result set will be grouped by the following column(s) using a temporary index: n
~ will be applied to each grouped row
~ using a case-sensitive temporary index: Count Of * DESC
~ n > 1 is UN-OPTIMIZED and will be applied to each candidate row in the b table (b)

-- The smaller table drives, unless that is forbidden or would cost the join its index.
SELECT a.n FROM a, b WHERE a.Id = b.Id AND a.n + b.n > 0
> 6
~ The driver table is the a table (a)
~ Optimized Join Ordering
~ The driver table is the b table (b) The b table (b) is joined to the a table (a) with the INNER JOIN expression: a.Id = b.Id
~ Scan Expression Execution
~ a.Id = b.Id is OPTIMIZED
SELECT a.n FROM a, b WHERE a.Id = b.Id NOJOINOPTIMIZE
> 6
~ have not been attempted to be optimized
SELECT a.n FROM a JOIN b ON b.Id = a.Id + a.n - 6
> 6
~ The joins are already in optimal order

-- Ordered by the key of the first table, that one drives, unless another is so small that the lookups into the first
-- would all go through its index.
CREATE TABLE m (Id INTEGER, AId INTEGER, PRIMARY KEY (Id))
CREATE INDEX ByA ON m (AId)
CREATE TABLE d (Id INTEGER, PRIMARY KEY (Id))
INSERT INTO m SELECT x.Id + 2 * y.Id + 4 * z.Id + 8 * w.Id + 16 * v.Id + 32 * u.Id + 64 * t.Id,
    x.Id * y.Id * z.Id * w.Id * v.Id * u.Id * t.Id FROM a x, a y, a z, a w, a v, a u, a t
= 128
INSERT INTO d VALUES (2)
INSERT INTO d VALUES (3)
INSERT INTO d VALUES (5)
INSERT INTO d VALUES (7)
SELECT m.Id, d.Id FROM m JOIN d ON d.Id = m.AId ORDER BY 1
> 128 | 2
> 129 | 2
> 131 | 2
> 135 | 2
> 143 | 2
> 159 | 2
> 191 | 2
~ The joins are already in optimal order
SELECT m.Id, b.n FROM m JOIN b ON b.Id = m.AId ORDER BY 1
> 128 | 6
> 129 | 6
> 131 | 6
> 135 | 6
> 143 | 6
> 159 | 6
> 191 | 6
~ Optimized Join Ordering
~ The driver table is the b table (b)
SELECT m.Id, d.Id FROM m JOIN d ON d.Id = m.AId ORDER BY 2, 1 DESC
> 191 | 2
> 159 | 2
> 143 | 2
> 135 | 2
> 131 | 2
> 129 | 2
> 128 | 2
~ Optimized Join Ordering
~ The driver table is the d table (d)

SELECT a.n FROM a LEFT JOIN b ON b.n = a.n WHERE b.Id = 2
> 6
~ with the LEFT OUTER JOIN expression: b.n = a.n
~ b.Id = 2 will be applied to each candidate row in the result set as the result set is generated due to the b table (b) being the target of an OUTER join
~ b.n = a.n is UN-OPTIMIZED

SELECT n FROM a WHERE n IN (SELECT n FROM b) UNION ALL SELECT n FROM b
> 6
> 6
~ Sub-query
~ UNION ALL query
~ Result set will be merged with another result set
~ Sub-Query Execution
