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
